// Our own lenient UTF-8 / UTF-16 converter (README.md in this folder maps
// it).
//
// UTF-8 to UTF-16 replaces each maximal subpart of an ill-formed sequence by
// one U+FFFD, as the Unicode Standard recommends: overlong forms, encoded
// surrogates, values above U+10FFFF and stray bytes never decode to a
// character. UTF-16 to UTF-8 replaces each unpaired surrogate by U+FFFD.
// Zero units are text like any other.
//
// The measuring functions return the exact number of units the conversion
// writes. The converting functions write at most `capacity` units and return
// the number written, or 0 when the result does not fit in `capacity`.
//
// The work goes through one of several kernels, each function taking the
// kernel to use, so that tests run every kernel the machine has; callers
// take the one chosen for the text's length.
#pragma once

#include "utf/KernelList.h"
#include "utf/avx2/Avx2.h"
#include "utf/avx512/Avx512.h"
#include "utf/cpu/CpuFeatures.h"
#include "utf/scalar/Scalar.h"
#include "utf/sse2/Sse2.h"

#include <cstddef>

namespace vdi::utf {

// Whether a kernel has entries of its own, which convert every text but
// the empty one in registers to its end; a kernel without them takes every
// text with the sequence-at-a-time loops over its Runs.
template <typename K>
inline constexpr bool kHasEntries = (K::kBuilt && K::kVector);

struct KernelInfo {
    Kernel kernel;
    const char* name;      // how tests, fuzz targets and benchmarks name it
    const char* features;  // what the CPU must have, as its target attribute says
    cpu::Features needs;   // the same as a set
    bool built;            // whether this build has it for its target
    bool vector;           // whether it converts every script in vector registers
};

#define VDI_UTF_KERNEL_INFO(name)                              \
    {Kernel::name,          #name,                             \
     name::Kernel::kTarget, cpu::parse(name::Kernel::kTarget), \
     name::Kernel::kBuilt,  kHasEntries<name::Kernel>},
inline constexpr KernelInfo kKernels[] = {VDI_UTF_KERNELS(VDI_UTF_KERNEL_INFO)};
#undef VDI_UTF_KERNEL_INFO

constexpr const KernelInfo& kernelInfo(Kernel kernel) noexcept {
    for (const KernelInfo& info : kKernels) {
        if (info.kernel == kernel) {
            return info;
        }
    }
    return kKernels[0];
}

// Whether this build has the kernel for its target.
constexpr bool isBuilt(Kernel kernel) noexcept {
    return kernelInfo(kernel).built;
}

// Whether this build has the kernel and this CPU runs it.
bool isSupported(Kernel kernel) noexcept;

// The widest kernel this CPU runs.
Kernel widestKernel() noexcept;

// Each function comes with the kernel to use, and without it. Without it, a
// text that is all ASCII and short enough to be copied inline
// (paths::copiedInline), as nearly every identifier and name is, is
// measured or converted right here, inline in the caller; any other text
// goes to widestKernel().
std::size_t utf16Length(const char* src, std::size_t size, Kernel kernel) noexcept;
// A capacity to convert into, found faster than utf16Length where a vector
// kernel takes the text: its count as if well-formed (vector/Utf8Counting.h),
// exact for well-formed text. Ill-formed text that the count cannot tell
// needs more, and a conversion into it then returns 0. Text that the count
// shows ill-formed is left unmeasured, with no units, for the caller to
// measure or to convert into room of its own; texts no vector kernel takes
// are measured. So it is never more than utf16Length. It comes only with the
// kernel: its caller copies short ASCII text itself.
struct Capacity {
    std::size_t units = 0;
    bool exact = false;      // utf16Length's
    bool ascii = false;      // every byte ASCII, its unit in the result; exact too
    bool illFormed = false;  // the count found a fault: no units, not measured
};
Capacity utf16Capacity(const char* src, std::size_t size, Kernel kernel) noexcept;
// Whether UTF-8 of `size` bytes, at least paths::kSamples times
// paths::kSampleBytes, converts to about a unit a byte (paths::spareWithin)
// as that many pieces of it spread over it show, each measured. A piece may
// start or end within a sequence, which then counts a unit or three more
// or less.
bool aboutAUnitAByte(const char* src, std::size_t size, Kernel kernel) noexcept;
std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst, std::size_t capacity,
                        Kernel kernel) noexcept;
std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel) noexcept;
// The same, and whether the measuring found that no unit before the last
// is zero, which spares a caller that cuts its result at the first zero
// the search for it. It looks where it costs next to nothing: in the vector
// kernels, and in texts as short as those copied inline. Longer texts on
// the other kernels say false, and are searched as before.
std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel,
                       bool& zeroFree) noexcept;
std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel) noexcept;
// The same, and whether the conversion found that none of the units it
// converted is zero, which spares a caller that cuts its result at the
// first zero the search for it. Only the AVX-512 kernel looks, where it
// costs an instruction a group; the others, and a refused conversion, say
// false, and the result is searched as before.
std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel, bool& zeroFree) noexcept;

inline std::size_t utf16Length(const char* src, std::size_t size) noexcept {
    if (BaselineRuns::isShortAscii(reinterpret_cast<const unsigned char*>(src), size)) {
        return size;
    }
    return utf16Length(src, size, widestKernel());
}
inline std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst,
                               std::size_t capacity) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    if (size <= capacity && BaselineRuns::isShortAscii(bytes, size)) {
        BaselineRuns::widenAscii(bytes, size, dst);
        return size;
    }
    return utf8ToUtf16(src, size, dst, capacity, widestKernel());
}
inline std::size_t utf8Length(const char16_t* src, std::size_t count) noexcept {
    if (BaselineRuns::isShortAscii(src, count)) {
        return count;
    }
    return utf8Length(src, count, widestKernel());
}
inline std::size_t utf8Length(const char16_t* src, std::size_t count, bool& zeroFree) noexcept {
    if (BaselineRuns::isShortAscii(src, count)) {
        zeroFree = count == 0 || BaselineRuns::zeroFree(src, count - 1);
        return count;
    }
    return utf8Length(src, count, widestKernel(), zeroFree);
}
inline std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst,
                               std::size_t capacity) noexcept {
    if (count <= capacity && BaselineRuns::isShortAscii(src, count)) {
        BaselineRuns::narrowAscii(src, count, reinterpret_cast<unsigned char*>(dst));
        return count;
    }
    return utf16ToUtf8(src, count, dst, capacity, widestKernel());
}

}  // namespace vdi::utf
