// The AVX-512 kernels, for CPUs with AVX512BW, VBMI and VBMI2 (Ice Lake and
// later, Zen 4 and later). Only their own functions are compiled for these
// instructions; call them only where isSupported(Kernel::avx512).
#pragma once

#include "utf/Utf.h"

#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VDI_UTF_HAVE_AVX512 1
#define VDI_AVX512                                                      \
    __attribute__((                                                     \
        target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2," \
               "popcnt")))
// For the kernels' small helpers, which must not become calls.
#define VDI_AVX512_INLINE VDI_AVX512 inline __attribute__((always_inline))
#endif

#if defined(VDI_UTF_HAVE_AVX512)
namespace vdi::utf::avx512 {

// Whether this CPU runs the AVX-512 kernels: every feature they are
// compiled for, and the operating system's support for the registers.
bool cpuRuns() noexcept;

// Shorter texts are not worth the kernels' set-up.
inline constexpr std::size_t kShortest = kWideKernelShortest;

std::size_t utf16Length(const unsigned char* src, std::size_t size) noexcept;
std::size_t utf8ToUtf16(const unsigned char* src, std::size_t size, char16_t* dst,
                        std::size_t capacity) noexcept;

// Also says whether no unit before the last is zero.
std::size_t utf8Length(const char16_t* src, std::size_t count, bool& zeroFree) noexcept;
std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, unsigned char* dst,
                        std::size_t capacity) noexcept;

}  // namespace vdi::utf::avx512
#endif
