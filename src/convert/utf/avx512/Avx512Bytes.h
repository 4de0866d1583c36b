// 64 bytes in an AVX-512 register, with the operations that the steps
// written once for every register width (vector/Utf8ToUtf16Steps.h) take of
// them.
#pragma once

#include "utf/avx512/Avx512.h"

#if defined(VDI_AVX512)
#include <immintrin.h>

#include <cstdint>

namespace vdi::utf::avx512 {

struct Bytes {
    __m512i v;

    VDI_AVX512_INLINE static Bytes zero() noexcept { return {_mm512_setzero_si512()}; }
    VDI_AVX512_INLINE static Bytes splat(int byte) noexcept {
        return {_mm512_set1_epi8(static_cast<char>(byte))};
    }
    VDI_AVX512_INLINE friend Bytes operator&(Bytes a, Bytes b) noexcept {
        return {_mm512_and_si512(a.v, b.v)};
    }
    VDI_AVX512_INLINE friend Bytes operator|(Bytes a, Bytes b) noexcept {
        return {_mm512_or_si512(a.v, b.v)};
    }
    VDI_AVX512_INLINE friend Bytes operator^(Bytes a, Bytes b) noexcept {
        return {_mm512_xor_si512(a.v, b.v)};
    }
    // Byte by byte, wrapping.
    VDI_AVX512_INLINE friend Bytes operator+(Bytes a, Bytes b) noexcept {
        return {_mm512_add_epi8(a.v, b.v)};
    }
    // Each byte less `amount`, and 0 where it is not more.
    VDI_AVX512_INLINE Bytes minusSaturated(std::uint8_t amount) const noexcept {
        return {_mm512_subs_epu8(v, splat(amount).v)};
    }
    VDI_AVX512_INLINE Bytes highNibbles() const noexcept {
        return {_mm512_and_si512(_mm512_srli_epi16(v, 4), splat(0x0F).v)};
    }
    VDI_AVX512_INLINE Bytes lowNibbles() const noexcept {
        return {_mm512_and_si512(v, splat(0x0F).v)};
    }
    // A table of sixteen bytes in each 128-bit lane. (The all-ones mask
    // spares GCC 12's warning about the unmasked form's undefined source;
    // the instruction is the same.)
    VDI_AVX512_INLINE static Bytes table(const std::uint8_t (&entries)[16]) noexcept {
        return {_mm512_maskz_broadcast_i32x4(
            0xFFFF,
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const void*>(entries))))};
    }
    // Byte i: entry `index` byte i (0 to 15) of the table.
    VDI_AVX512_INLINE static Bytes lookUp(Bytes table, Bytes index) noexcept {
        return {_mm512_shuffle_epi8(table.v, index.v)};
    }
};

}  // namespace vdi::utf::avx512
#endif
