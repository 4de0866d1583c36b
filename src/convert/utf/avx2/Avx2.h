// The AVX2 kernels. Only their own functions are compiled for AVX2, so the
// rest of the library runs on any x86-64 CPU; call them only where
// isSupported(Kernel::avx2).
#pragma once

#include "utf/Utf.h"

#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VDI_UTF_HAVE_AVX2 1
#define VDI_AVX2 __attribute__((target("avx2,popcnt")))
// For the kernels' small helpers, which must not become calls.
#define VDI_AVX2_INLINE VDI_AVX2 inline __attribute__((always_inline))
#endif

#if defined(VDI_UTF_HAVE_AVX2)
namespace vdi::utf::avx2 {

// Whether this CPU runs the AVX2 kernels: every feature they are compiled for.
bool cpuRuns() noexcept;

// Shorter texts, in bytes or code units, are not worth the AVX2 kernels'
// set-up: they go the SSE2 way, which is where the kernels would hand them.
inline constexpr std::size_t kShortest = kWideKernelShortest;

std::size_t utf16Length(const unsigned char* src, std::size_t size) noexcept;
std::size_t utf8ToUtf16(const unsigned char* src, std::size_t size, char16_t* dst,
                        std::size_t capacity) noexcept;

// Also says whether no unit before the last is zero.
std::size_t utf8Length(const char16_t* src, std::size_t count, bool& zeroFree) noexcept;
std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, unsigned char* dst,
                        std::size_t capacity) noexcept;

}  // namespace vdi::utf::avx2
#endif
