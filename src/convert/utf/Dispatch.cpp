// Which kernels this build has and this CPU runs, and the one place where
// the entry functions hand a text to a kernel.
//
// The CPU is asked through the platform (cpu/), which answers from what it
// recorded before the library was loaded: nothing runs at load, nothing is
// cached, and a build that already targets a kernel's features asks
// nothing at all.
#include "Compiler.h"
#include "utf/Paths.h"
#include "utf/Utf.h"
#include "utf/sequence/Utf16Encoding.h"
#include "utf/sequence/Utf8Decoding.h"

#include <iterator>
#include <optional>
#include <utility>

namespace vdi::utf {
namespace {

#define VDI_UTF_KERNEL_KNOWN(name)                                          \
    static_assert((cpu::parse(name::Kernel::kTarget) & cpu::kUnknown) == 0, \
                  "every feature of a kernel's target must be in cpu/CpuFeatureList.h");
VDI_UTF_KERNELS(VDI_UTF_KERNEL_KNOWN)
#undef VDI_UTF_KERNEL_KNOWN

// Calls Entry<K>::run with `args`, K the struct that describes `kernel`.
// Always inlined, and the arguments passed on as they are: each function
// below is one switch that calls a kernel's own entry with its arguments in
// registers. (A generic lambda here took its captures through memory
// wherever GCC kept a case's body out of line.)
template <template <typename> class Entry, typename... Args>
VDI_ALWAYS_INLINE auto withKernel(Kernel kernel, Args&&... args) noexcept {
    switch (kernel) {
#define VDI_UTF_KERNEL_CASE(name) \
    case Kernel::name:            \
        return Entry<name::Kernel>::run(std::forward<Args>(args)...);
        VDI_UTF_KERNELS(VDI_UTF_KERNEL_CASE)
#undef VDI_UTF_KERNEL_CASE
    }
    return Entry<scalar::Kernel>::run(std::forward<Args>(args)...);
}

bool runs(const KernelInfo& info) noexcept {
    return info.built && cpu::runs(info.needs);
}

// The widest of the first `n` kernels of the list that this CPU runs, or
// the scalar one: from the widest, each kernel built asks for its own
// features, a constant set.
template <std::size_t n>
Kernel widestOf() noexcept {
    if constexpr (n == 0) {
        return Kernel::scalar;
    } else {
        constexpr KernelInfo info = kKernels[n - 1];
        if constexpr (info.built) {
            if (cpu::runs(info.needs)) {
                return info.kernel;
            }
        }
        return widestOf<n - 1>();
    }
}

}  // namespace

bool isSupported(Kernel kernel) noexcept {
    return runs(kernelInfo(kernel));
}

// Not inlined: here each kernel's question is inlined with its constant
// set (on glibc one call into the loader and an AND a register, 14
// instructions); inlined into its callers, it became a call for each
// kernel, 4% of a short conversion's instructions.
VDI_NOINLINE Kernel widestKernel() noexcept {
    return widestOf<std::size(kKernels)>();
}

// A vector kernel's entries take every text but the empty one, which the
// sequence-at-a-time loops take as they take every text on the other
// kernels. Each entry below is the body of one function after it, for
// kernel K.
namespace {

template <typename K>
struct MeasureUtf8 {
    static std::size_t run(const unsigned char* p, std::size_t size) noexcept {
        if constexpr (kHasEntries<K>) {
            if (size != 0) {
                return K::utf16Length(p, size);
            }
        }
        return measureUtf8<typename K::Runs>(p, p + size);
    }
};

template <typename K>
struct CountUtf8 {
    static std::optional<counting::Count> run([[maybe_unused]] const unsigned char* p,
                                              [[maybe_unused]] std::size_t size) noexcept {
        if constexpr (kHasEntries<K>) {
            if (size != 0) {
                return K::utf16Count(p, size);
            }
        }
        return std::nullopt;
    }
};

template <typename K>
struct DecodeUtf8 {
    static std::size_t run(const unsigned char* p, std::size_t size, char16_t* dst,
                           std::size_t capacity) noexcept {
        if constexpr (kHasEntries<K>) {
            if (size != 0) {
                return K::utf8ToUtf16(p, size, dst, capacity);
            }
        }
        char16_t* out = dst;
        return decodeUtf8<typename K::Runs>(p, p + size, out, dst + capacity)
                   ? static_cast<std::size_t>(out - dst)
                   : 0;
    }
};

template <typename K>
struct MeasureUtf16 {
    static std::size_t run(const char16_t* src, std::size_t count, bool& zeroFree) noexcept {
        if constexpr (kHasEntries<K>) {
            if (count != 0) {
                return K::utf8Length(src, count, zeroFree);
            }
        }
        using Runs = typename K::Runs;
        // Where the text is as short as the ASCII texts copied inline, the
        // search costs next to nothing.
        zeroFree = count == 0 || (paths::copiedInline(count) && Runs::zeroFree(src, count - 1));
        return measureUtf16<Runs>(src, src + count);
    }
};

template <typename K>
struct EncodeUtf16 {
    static std::size_t run(const char16_t* src, std::size_t count, unsigned char* first,
                           std::size_t capacity, bool& zeroFree) noexcept {
        if constexpr (kHasEntries<K>) {
            if (count != 0) {
                return K::utf16ToUtf8(src, count, first, capacity, zeroFree);
            }
        }
        zeroFree = count == 0;  // the loops do not look
        unsigned char* out = first;
        return encodeUtf16<typename K::Runs>(src, src + count, out, first + capacity)
                   ? static_cast<std::size_t>(out - first)
                   : 0;
    }
};

}  // namespace

std::size_t utf16Length(const char* src, std::size_t size, Kernel kernel) noexcept {
    return withKernel<MeasureUtf8>(kernel, reinterpret_cast<const unsigned char*>(src), size);
}

Capacity utf16Capacity(const char* src, std::size_t size, Kernel kernel) noexcept {
    const std::optional<counting::Count> count =
        withKernel<CountUtf8>(kernel, reinterpret_cast<const unsigned char*>(src), size);
    if (!count) {
        return {utf16Length(src, size, kernel), true, false};
    }
    if (count->bytes == size && count->tally() == 0) {
        // Balanced text of a unit a byte has no lead: it is all ASCII.
        const bool ascii = count->units == size;
        return {count->units, ascii, ascii};
    }
    // The count stopped at a fault, or ended unbalanced.
    Capacity illFormed;
    illFormed.illFormed = true;
    return illFormed;
}

bool aboutAUnitAByte(const char* src, std::size_t size, Kernel kernel) noexcept {
    VDI_ASSERT(size >= paths::kSamples * paths::kSampleBytes);
    const std::size_t apart = size / paths::kSamples;
    std::size_t sampled = 0;
    for (std::size_t i = 0; i < paths::kSamples; ++i) {
        sampled += utf16Length(src + i * apart, paths::kSampleBytes, kernel);
    }
    return paths::spareWithin(sampled, paths::kSamples * paths::kSampleBytes);
}

std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    return withKernel<DecodeUtf8>(kernel, reinterpret_cast<const unsigned char*>(src), size, dst,
                                  capacity);
}

std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel,
                       bool& zeroFree) noexcept {
    return withKernel<MeasureUtf16>(kernel, src, count, zeroFree);
}

std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel) noexcept {
    bool zeroFree = false;
    return utf8Length(src, count, kernel, zeroFree);
}

std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel, bool& zeroFree) noexcept {
    return withKernel<EncodeUtf16>(kernel, src, count, reinterpret_cast<unsigned char*>(dst),
                                   capacity, zeroFree);
}

std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    bool zeroFree = false;
    return utf16ToUtf8(src, count, dst, capacity, kernel, zeroFree);
}

}  // namespace vdi::utf
