// The SSE2 kernel's steps over runs (see scalar/Runs.h): SSE2 is the
// x86-64 baseline, so every x86-64 build has them.
#pragma once

#include "utf/scalar/Runs.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VDI_UTF_HAVE_SSE2 1
#endif

#if defined(VDI_UTF_HAVE_SSE2)
namespace vdi::utf {

// Sixteen bytes or eight code units at a time.
struct Sse2Runs {
    static std::size_t asciiLength(const unsigned char* p, std::size_t n) noexcept {
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const int high = _mm_movemask_epi8(block);
            if (high != 0) {
                return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
            }
        }
        return i + ScalarRuns::asciiLength(p + i, n - i);
    }

    static std::size_t asciiLength(const char16_t* p, std::size_t n) noexcept {
        const __m128i limit = _mm_set1_epi16(0x7F);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            // Units above 0x7F leave something after a saturating subtraction.
            const __m128i above = _mm_subs_epu16(block, limit);
            const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128()));
            if (ascii != 0xFFFF) {
                const auto first =
                    static_cast<unsigned>(__builtin_ctz(~static_cast<unsigned>(ascii)));
                return i + first / 2;
            }
        }
        return i + ScalarRuns::asciiLength(p + i, n - i);
    }

    static void widenAscii(const unsigned char* p, std::size_t n, char16_t* out) noexcept {
        const __m128i zero = _mm_setzero_si128();
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(block, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8),
                             _mm_unpackhi_epi8(block, zero));
        }
        ScalarRuns::widenAscii(p + i, n - i, out + i);
    }

    static void narrowAscii(const char16_t* p, std::size_t n, unsigned char* out) noexcept {
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
        ScalarRuns::narrowAscii(p + i, n - i, out + i);
    }

    // Eight units a block: each takes one byte, one more from U+0080 and
    // another from U+0800, as long as the block holds no surrogate.
    static std::size_t bmpUtf8Length(const char16_t* p, std::size_t n,
                                     std::size_t& taken) noexcept {
        const __m128i zero = _mm_setzero_si128();
        const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xF800));
        const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
        __m128i extra = zero;  // per lane: how many bytes beyond the first
        // A lane grows by at most 2 a block: stop well before it could wrap.
        constexpr std::size_t kMostUnits = std::size_t{8} * 16384;
        const std::size_t limit = n < kMostUnits ? n : kMostUnits;
        std::size_t i = 0;
        for (; i + 8 <= limit; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i isSurrogate =
                _mm_cmpeq_epi16(_mm_and_si128(block, surrogateMask), surrogate);
            if (_mm_movemask_epi8(isSurrogate) != 0) {
                break;
            }
            const __m128i isAscii =
                _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x7F)), zero);
            const __m128i below800 =
                _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x7FF)), zero);
            // Each comparison is -1 where the unit is below the bound.
            extra = _mm_add_epi16(extra, _mm_set1_epi16(2));
            extra = _mm_add_epi16(extra, _mm_add_epi16(isAscii, below800));
        }
        alignas(16) std::uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), extra);
        std::size_t bytes = i;
        for (std::uint16_t lane : lanes) {
            bytes += lane;
        }
        std::size_t rest = 0;
        bytes += ScalarRuns::bmpUtf8Length(p + i, n - i < 8 ? n - i : 8, rest);
        taken = i + rest;
        return bytes;
    }
};

}  // namespace vdi::utf
#endif
