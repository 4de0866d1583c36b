// UTF-16 to UTF-8: each kernel's entry, or the code-point-at-a-time loops
// over its steps.
#include "utf/scalar/Utf16ToUtf8.h"
#include "utf/Runs.h"
#include "utf/Utf.h"
#include "utf/avx2/Avx2.h"
#include "utf/avx512/Avx512.h"

namespace vdi::utf {

// Measures and converts UTF-16, handing the whole text to a vector kernel if that is compiled in,
// requested and the text is long enough, and otherwise to the loops instantiated with the step
// type that withRuns picks. Short texts thus take the loops even when a vector kernel was
// requested.
std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel,
                       bool& zeroFree) noexcept {
#if defined(VDI_UTF_HAVE_AVX512)
    if (kernel == Kernel::avx512 && count >= avx512::kShortest) {
        return avx512::utf8Length(src, count, zeroFree);
    }
#endif
#if defined(VDI_UTF_HAVE_AVX2)
    if (kernel == Kernel::avx2 && count >= avx2::kShortest) {
        return avx2::utf8Length(src, count, zeroFree);
    }
#endif
    return withRuns(kernel, [&](auto runs) {
        using Runs = decltype(runs);
        // True promises that no unit before the last is zero: of five units, four are looked at.
        // False may only mean that the text was too long to search here. Testing count == 0 first
        // keeps count - 1 from wrapping.
        zeroFree = count == 0 || (count < ScalarRuns::kShortText && Runs::zeroFree(src, count - 1));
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
#if defined(VDI_UTF_HAVE_AVX512)
    if (kernel == Kernel::avx512 && count >= avx512::kShortest) {
        return avx512::utf16ToUtf8(src, count, first, capacity);
    }
#endif
#if defined(VDI_UTF_HAVE_AVX2)
    if (kernel == Kernel::avx2 && count >= avx2::kShortest) {
        return avx2::utf16ToUtf8(src, count, first, capacity);
    }
#endif
    return withRuns(kernel, [&](auto runs) {
        unsigned char* out = first;
        // The encoder advances out as it writes, so its distance from first is the byte count;
        // failure returns 0, whatever was already written.
        return encodeUtf16<decltype(runs)>(src, src + count, out, first + capacity)
                   ? static_cast<std::size_t>(out - first)
                   : 0;
    });
}

}  // namespace vdi::utf
