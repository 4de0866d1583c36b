// 32 bytes in an AVX2 register, with the operations that the steps written
// once for every register width (vector/Utf8ToUtf16Steps.h) take of them.
#pragma once

#include "utf/avx2/Avx2.h"

#if defined(VDI_AVX2)
#include <immintrin.h>

#include <cstdint>

namespace vdi::utf::avx2 {

struct Bytes {
    __m256i v;

    VDI_AVX2_INLINE static Bytes zero() noexcept { return {_mm256_setzero_si256()}; }
    VDI_AVX2_INLINE static Bytes splat(int byte) noexcept {
        return {_mm256_set1_epi8(static_cast<char>(byte))};
    }
    VDI_AVX2_INLINE friend Bytes operator&(Bytes a, Bytes b) noexcept {
        return {_mm256_and_si256(a.v, b.v)};
    }
    VDI_AVX2_INLINE friend Bytes operator|(Bytes a, Bytes b) noexcept {
        return {_mm256_or_si256(a.v, b.v)};
    }
    VDI_AVX2_INLINE friend Bytes operator^(Bytes a, Bytes b) noexcept {
        return {_mm256_xor_si256(a.v, b.v)};
    }
    // Byte by byte, wrapping.
    VDI_AVX2_INLINE friend Bytes operator+(Bytes a, Bytes b) noexcept {
        return {_mm256_add_epi8(a.v, b.v)};
    }
    // Each byte less `amount`, and 0 where it is not more.
    VDI_AVX2_INLINE Bytes minusSaturated(std::uint8_t amount) const noexcept {
        return {_mm256_subs_epu8(v, splat(amount).v)};
    }
    VDI_AVX2_INLINE Bytes highNibbles() const noexcept {
        return {_mm256_and_si256(_mm256_srli_epi16(v, 4), splat(0x0F).v)};
    }
    VDI_AVX2_INLINE Bytes lowNibbles() const noexcept {
        return {_mm256_and_si256(v, splat(0x0F).v)};
    }
    // A table of sixteen bytes in each 128-bit lane.
    VDI_AVX2_INLINE static Bytes table(const std::uint8_t (&entries)[16]) noexcept {
        return {_mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const void*>(entries))))};
    }
    // Byte i: entry `index` byte i (0 to 15) of the table.
    VDI_AVX2_INLINE static Bytes lookUp(Bytes table, Bytes index) noexcept {
        return {_mm256_shuffle_epi8(table.v, index.v)};
    }
};

}  // namespace vdi::utf::avx2
#endif
