// What the vector kernels (text of any script in vector registers)
// have in common in their descriptions.
#pragma once

#include "Compiler.h"
#include "utf/sse2/Sse2.h"
#include "utf/vector/Utf8Counting.h"

#include <cstddef>

// Where the vector kernels can be built: x86 with SSE2 in the baseline, with
// any compiler that Compiler.h knows (a target of their own for their
// functions, or none needed).
#if VDI_X86 && defined(VDI_UTF_HAVE_SSE2)
#define VDI_UTF_VECTOR_KERNELS 1
#else
#define VDI_UTF_VECTOR_KERNELS 0
#endif

namespace vdi::utf {

// What a vector kernel's struct Kernel has beside its target: whether this
// build has it, and the steps its sequence-at-a-time loops use, with which
// it finishes where a text has faults that its registers do not take.
template <bool built>
struct VectorKernel {
    static constexpr bool kBuilt = built;
    static constexpr bool kVector = true;
    using Runs = BaselineRuns;
};

}  // namespace vdi::utf

// A vector kernel's entries, declared in its struct Kernel and defined in its
// file for each direction; called only with at least one byte or unit:
// Dispatch.cpp gives the empty text to the sequence-at-a-time loops. utf16Count is the counting
// pass of vector/Utf8Counting.h, which stops early where it sees the text ill-formed. utf8Length
// also says whether no unit before the last is zero; utf16ToUtf8, whether no unit it converted
// is zero, false where it does not look.
#define VDI_UTF_VECTOR_KERNEL_ENTRIES                                                          \
    static std::size_t utf16Length(const unsigned char* src, std::size_t size) noexcept;       \
    static counting::Count utf16Count(const unsigned char* src, std::size_t size) noexcept;    \
    static std::size_t utf8ToUtf16(const unsigned char* src, std::size_t size, char16_t* dst,  \
                                   std::size_t capacity) noexcept;                             \
    static std::size_t utf8Length(const char16_t* src, std::size_t count,                      \
                                  bool& zeroFree) noexcept;                                    \
    static std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, unsigned char* dst, \
                                   std::size_t capacity, bool& zeroFree) noexcept;
