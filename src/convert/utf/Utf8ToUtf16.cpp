// UTF-8 to UTF-16: each kernel's entry, or the sequence-at-a-time loops
// over its steps.
#include "utf/scalar/Utf8ToUtf16.h"
#include "utf/Runs.h"
#include "utf/Utf.h"
#include "utf/avx2/Avx2.h"
#include "utf/avx512/Avx512.h"

namespace vdi::utf {

// Measures and converts UTF-8 with the same choice in both functions: a compiled-in, requested
// vector kernel takes the whole of a long enough text, and the loops under withRuns take the rest.
// Sizes going in are bytes, while lengths and capacities coming out are char16_t units.
std::size_t utf16Length(const char* src, std::size_t size, Kernel kernel) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
#if defined(VDI_UTF_HAVE_AVX512)
    if (kernel == Kernel::avx512 && size >= avx512::kShortest) {
        return avx512::utf16Length(p, size);
    }
#endif
#if defined(VDI_UTF_HAVE_AVX2)
    if (kernel == Kernel::avx2 && size >= avx2::kShortest) {
        return avx2::utf16Length(p, size);
    }
#endif
    return withRuns(kernel, [&](auto runs) { return measureUtf8<decltype(runs)>(p, p + size); });
}

std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    // Decoding compares byte values, and where char is signed a lead such as 0xE2 would read as
    // -30 and pass for ASCII in a test like *p < 0x80.
    const auto* p = reinterpret_cast<const unsigned char*>(src);
#if defined(VDI_UTF_HAVE_AVX512)
    if (kernel == Kernel::avx512 && size >= avx512::kShortest) {
        return avx512::utf8ToUtf16(p, size, dst, capacity);
    }
#endif
#if defined(VDI_UTF_HAVE_AVX2)
    if (kernel == Kernel::avx2 && size >= avx2::kShortest) {
        return avx2::utf8ToUtf16(p, size, dst, capacity);
    }
#endif
    return withRuns(kernel, [&](auto runs) {
        char16_t* out = dst;
        // Pointer subtraction counts units, so the three bytes E2 82 AC add 1; a failed decode
        // returns 0 however far out has moved.
        return decodeUtf8<decltype(runs)>(p, p + size, out, dst + capacity)
                   ? static_cast<std::size_t>(out - dst)
                   : 0;
    });
}

}  // namespace vdi::utf
