// The copy that the AVX2 kernel's paths for short texts make of a text,
// into a buffer of zeros on the stack: a few loads and stores that overlap,
// none reading past the text.
#pragma once

#include "utf/avx2/Avx2.h"

#include <cstddef>
#include <cstring>

#if defined(VDI_AVX2)
namespace vdi::utf::avx2 {

// Copies the n bytes at p (width to 2 * width of them) to out: the first
// and the last `width`, two loads and two stores that overlap.
template <std::size_t width>
VDI_AVX2_INLINE void copyEnds(const unsigned char* p, std::size_t n, unsigned char* out) noexcept {
    unsigned char first[width];
    unsigned char last[width];
    std::memcpy(first, p, width);
    std::memcpy(last, p + n - width, width);
    std::memcpy(out, first, width);
    std::memcpy(out + n - width, last, width);
}

// Copies the n bytes at p (at most 48) to out, none read past p + n.
VDI_AVX2_INLINE void copyShort(const unsigned char* p, std::size_t n, unsigned char* out) noexcept {
    if (n >= 32) {
        copyEnds<32>(p, n, out);
    } else if (n >= 16) {
        copyEnds<16>(p, n, out);
    } else if (n >= 8) {
        copyEnds<8>(p, n, out);
    } else if (n >= 4) {
        copyEnds<4>(p, n, out);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = p[i];
        }
    }
}

}  // namespace vdi::utf::avx2
#endif
