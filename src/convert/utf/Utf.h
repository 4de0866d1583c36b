// Our own lenient UTF-8 / UTF-16 converter.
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
// The work goes through one of several kernels: a portable one; SSE2, the
// x86-64 baseline, for runs of ASCII; and AVX2 and AVX-512, chosen at run
// time where the CPU has them, for whole blocks of any script. Each function takes the kernel
// to use, so that tests run every kernel the machine has; callers take the
// best one.
#pragma once

#include "utf/scalar/Runs.h"
#include "utf/sse2/Runs.h"

#include <cstddef>

namespace vdi::utf {

enum class Kernel { scalar, sse2, avx2, avx512 };

struct KernelInfo {
    Kernel kernel;
    const char* name;      // how tests, fuzz targets and benchmarks name it
    const char* features;  // what the CPU must have to run it
};

// Every kernel, the portable one first: the one list that everything else
// walks. A new kernel is one entry here and one folder beside this file.
inline constexpr KernelInfo kKernels[] = {
    {Kernel::scalar, "scalar", "nothing beyond C++"},
    {Kernel::sse2, "sse2", "SSE2"},
    {Kernel::avx2, "avx2", "AVX2 and POPCNT"},
    {Kernel::avx512, "avx512", "AVX512F, AVX512BW, AVX512VBMI, AVX512VBMI2, BMI2 and POPCNT"},
};

constexpr const KernelInfo& kernelInfo(Kernel kernel) noexcept {
    for (const KernelInfo& info : kKernels) {
        if (info.kernel == kernel) {
            return info;
        }
    }
    return kKernels[0];
}

// Whether this build has the kernel for its target.
bool isBuilt(Kernel kernel) noexcept;

// Whether this build has the kernel and this CPU can run it.
bool isSupported(Kernel kernel) noexcept;

// The fastest supported kernel.
Kernel bestKernel() noexcept;

// Texts shorter than this, in bytes or code units, are not worth the wide
// kernels' set-up.
inline constexpr std::size_t kWideKernelShortest = 64;

// The fastest kernel that needs no set-up, and asks nothing of the CPU, and
// its steps over runs, with which the entries without a kernel below take
// short ASCII texts inline.
#if defined(VDI_UTF_HAVE_SSE2)
inline constexpr Kernel kShortTextKernel = Kernel::sse2;
using ShortTextRuns = Sse2Runs;
#else
inline constexpr Kernel kShortTextKernel = Kernel::scalar;
using ShortTextRuns = ScalarRuns;
#endif

// The kernel for a text of `units` bytes or code units: the fastest one
// where the text is long enough for its set-up to pay, else the fastest
// that needs none. Short texts ask nothing of the CPU.
Kernel longTextKernel() noexcept;
inline Kernel kernelFor(std::size_t units) noexcept {
    return units < kWideKernelShortest ? kShortTextKernel : longTextKernel();
}

// Each function comes with the kernel to use, and without it. Without it, a
// text of fewer than ScalarRuns::kShortText units that is all ASCII, as
// nearly every identifier and name is, is measured or converted right here,
// inline in the caller; any other text goes to kernelFor(its length).
std::size_t utf16Length(const char* src, std::size_t size, Kernel kernel) noexcept;
std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst, std::size_t capacity,
                        Kernel kernel) noexcept;
std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel) noexcept;
// The same, and whether the measuring found that no unit before the last
// is zero, which spares a caller that cuts its result at the first zero
// the search for it. It looks where it costs next to nothing: in the AVX2
// and AVX-512 kernels, and in texts of fewer than ScalarRuns::kShortText
// units. Longer texts on the other kernels say false, and are searched as
// before.
std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel,
                       bool& zeroFree) noexcept;
std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel) noexcept;

inline std::size_t utf16Length(const char* src, std::size_t size) noexcept {
    if (ShortTextRuns::isShortAscii(reinterpret_cast<const unsigned char*>(src), size)) {
        return size;
    }
    return utf16Length(src, size, kernelFor(size));
}
inline std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst,
                               std::size_t capacity) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    if (size <= capacity && ShortTextRuns::isShortAscii(bytes, size)) {
        ShortTextRuns::widenAscii(bytes, size, dst);
        return size;
    }
    return utf8ToUtf16(src, size, dst, capacity, kernelFor(size));
}
inline std::size_t utf8Length(const char16_t* src, std::size_t count) noexcept {
    if (ShortTextRuns::isShortAscii(src, count)) {
        return count;
    }
    return utf8Length(src, count, kernelFor(count));
}
inline std::size_t utf8Length(const char16_t* src, std::size_t count, bool& zeroFree) noexcept {
    if (ShortTextRuns::isShortAscii(src, count)) {
        zeroFree = count == 0 || ShortTextRuns::zeroFree(src, count - 1);
        return count;
    }
    return utf8Length(src, count, kernelFor(count), zeroFree);
}
inline std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst,
                               std::size_t capacity) noexcept {
    if (count <= capacity && ShortTextRuns::isShortAscii(src, count)) {
        ShortTextRuns::narrowAscii(src, count, reinterpret_cast<unsigned char*>(dst));
        return count;
    }
    return utf16ToUtf8(src, count, dst, capacity, kernelFor(count));
}

}  // namespace vdi::utf
