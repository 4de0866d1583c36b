// Which kernels this build has and this CPU runs, and the one place where
// the entry functions hand a text to a kernel.
//
// The CPU is asked through the platform (cpu/), which answers from what it
// recorded before the library was loaded: nothing runs at load, nothing is
// cached, and a build that already targets a kernel's features asks
// nothing at all.
#include "utf/Paths.h"
#include "utf/Utf.h"
#include "utf/sequence/Utf16Encoding.h"
#include "utf/sequence/Utf8Decoding.h"

#include <iterator>
#include <optional>

namespace vdi::utf {
namespace {

#define VDI_UTF_KERNEL_KNOWN(name)                                          \
    static_assert((cpu::parse(name::Kernel::kTarget) & cpu::kUnknown) == 0, \
                  "every feature of a kernel's target must be in cpu/CpuFeatureList.h");
VDI_UTF_KERNELS(VDI_UTF_KERNEL_KNOWN)
#undef VDI_UTF_KERNEL_KNOWN

// Calls body with the struct that describes `kernel`.
template <typename Body>
auto withKernel(Kernel kernel, Body body) noexcept {
    switch (kernel) {
#define VDI_UTF_KERNEL_CASE(name) \
    case Kernel::name:            \
        return body(name::Kernel{});
        VDI_UTF_KERNELS(VDI_UTF_KERNEL_CASE)
#undef VDI_UTF_KERNEL_CASE
    }
    return body(scalar::Kernel{});
}

// The kernels without entries say whether a text has a zero unit before
// its last where the text is shorter than this, as short as the ASCII
// texts copied inline, whose search costs next to nothing.
constexpr std::size_t kZeroSearchUnits = paths::kInlineAscii;

bool runs(const KernelInfo& info) noexcept {
    return info.built && cpu::runs(info.needs);
}

}  // namespace

bool isSupported(Kernel kernel) noexcept {
    return runs(kernelInfo(kernel));
}

Kernel widestKernel() noexcept {
    // One question for the features of every kernel built, which the
    // platform answers in one call where they are in one place.
    constexpr cpu::Features built = [] {
        cpu::Features features = 0;
        for (const KernelInfo& info : kKernels) {
            features |= info.built ? info.needs : 0;
        }
        return features;
    }();
    const cpu::Features running = cpu::running(built);
    for (auto info = std::end(kKernels); info != std::begin(kKernels);) {
        --info;
        if (info->built && (info->needs & ~running) == 0) {
            return info->kernel;
        }
    }
    return Kernel::scalar;
}

// A vector kernel's entries take every text but the empty one, which the
// sequence-at-a-time loops take as they take every text on the other
// kernels.

std::size_t utf16Length(const char* src, std::size_t size, Kernel kernel) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    return withKernel(kernel, [&](auto k) -> std::size_t {
        using K = decltype(k);
        if constexpr (kHasEntries<K>) {
            if (size != 0) {
                return K::utf16Length(p, size);
            }
        }
        return measureUtf8<typename K::Runs>(p, p + size);
    });
}

Capacity utf16Capacity(const char* src, std::size_t size, Kernel kernel) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    const std::optional<counting::Count> count =
        withKernel(kernel, [&](auto k) -> std::optional<counting::Count> {
            using K = decltype(k);
            if constexpr (kHasEntries<K>) {
                if (size != 0) {
                    return K::utf16Count(p, size);
                }
            }
            return std::nullopt;
        });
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

std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    return withKernel(kernel, [&](auto k) -> std::size_t {
        using K = decltype(k);
        if constexpr (kHasEntries<K>) {
            if (size != 0) {
                return K::utf8ToUtf16(p, size, dst, capacity);
            }
        }
        char16_t* out = dst;
        return decodeUtf8<typename K::Runs>(p, p + size, out, dst + capacity)
                   ? static_cast<std::size_t>(out - dst)
                   : 0;
    });
}

std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel,
                       bool& zeroFree) noexcept {
    return withKernel(kernel, [&](auto k) -> std::size_t {
        using K = decltype(k);
        if constexpr (kHasEntries<K>) {
            if (count != 0) {
                return K::utf8Length(src, count, zeroFree);
            }
        }
        using Runs = typename K::Runs;
        zeroFree = count == 0 || (count < kZeroSearchUnits && Runs::zeroFree(src, count - 1));
        return measureUtf16<Runs>(src, src + count);
    });
}

std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel) noexcept {
    bool zeroFree = false;
    return utf8Length(src, count, kernel, zeroFree);
}

std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    auto* const first = reinterpret_cast<unsigned char*>(dst);
    return withKernel(kernel, [&](auto k) -> std::size_t {
        using K = decltype(k);
        if constexpr (kHasEntries<K>) {
            if (count != 0) {
                return K::utf16ToUtf8(src, count, first, capacity);
            }
        }
        unsigned char* out = first;
        return encodeUtf16<typename K::Runs>(src, src + count, out, first + capacity)
                   ? static_cast<std::size_t>(out - first)
                   : 0;
    });
}

}  // namespace vdi::utf
