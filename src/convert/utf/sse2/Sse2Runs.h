// The SSE2 kernel's steps over runs (see ScalarRuns.h): SSE2 is the
// x86-64 baseline, so every x86-64 build has them.
#pragma once

#include "Compiler.h"
#include "utf/cpu/CpuFeatures.h"
#include "utf/scalar/ScalarRuns.h"

#include <cstddef>
#include <cstdint>

#if defined(VDI_UTF_HAVE_SSE2)
#include <emmintrin.h>
#endif

#if defined(VDI_UTF_HAVE_SSE2)
namespace vdi::utf {

// Sixteen bytes or eight code units at a time. A run that does not fill its
// last block takes one more block that ends where the run ends and overlaps
// the one before: short texts, identifiers above all, then take no steps of
// a unit at a time.
struct Sse2Runs {
    static __m128i load(const void* p) noexcept {
        return _mm_loadu_si128(static_cast<const __m128i*>(p));
    }
    // Eight bytes, the upper half zero.
    static __m128i loadLow(const void* p) noexcept {
        return _mm_loadl_epi64(static_cast<const __m128i*>(p));
    }
    static void store(void* p, __m128i value) noexcept {
        _mm_storeu_si128(static_cast<__m128i*>(p), value);
    }

    // Bit i: byte i of the block is not ASCII.
    static unsigned nonAscii(__m128i bytes) noexcept {
        return static_cast<unsigned>(_mm_movemask_epi8(bytes));
    }
    // Bit 2i and 2i + 1: unit i of the block is not ASCII.
    static unsigned nonAsciiUnits(__m128i units) noexcept {
        const __m128i above = _mm_subs_epu16(units, _mm_set1_epi16(0x7F));
        return ~static_cast<unsigned>(
                   _mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128()))) &
               0xFFFF;
    }

    // Whether a block holds only ASCII, read as bytes or as units.
    static bool allAscii(__m128i block, const unsigned char*) noexcept {
        return nonAscii(block) == 0;
    }
    static bool allAscii(__m128i block, const char16_t*) noexcept {
        return nonAsciiUnits(block) == 0;
    }

    // As ScalarRuns::isShortAscii: all blocks OR-ed, the last one
    // overlapping the one before; from half a block up, two half blocks.
    template <typename Unit>
    static bool isShortAscii(const Unit* p, std::size_t n) noexcept {
        constexpr std::size_t kBlock = 16 / sizeof(Unit);
        if (!paths::copiedInline(n)) {
            return false;
        }
        if (n < kBlock) {
            return n >= kBlock / 2
                       ? allAscii(_mm_or_si128(loadLow(p), loadLow(p + n - kBlock / 2)), p)
                       : ScalarRuns::isShortAscii(p, n);
        }
        __m128i all = load(p + n - kBlock);
        for (std::size_t i = 0; i + kBlock < n; i += kBlock) {
            all = _mm_or_si128(all, load(p + i));
        }
        return allAscii(all, p);
    }

    // The units of a text of four to seven units as one block: its first
    // four, then its last four.
    static __m128i firstAndLastFour(const char16_t* p, std::size_t n) noexcept {
        return _mm_unpacklo_epi64(loadLow(p), loadLow(p + n - 4));
    }

    // As ScalarRuns::isShortAsciiWithoutZero, the last block overlapping
    // the one before, from half a block up; a zero unit less one wraps to
    // 0xFFFF.
    static bool isShortAsciiWithoutZero(const char16_t* p, std::size_t n) noexcept {
        if (!paths::copiedInline(n)) {
            return false;
        }
        const auto outside = [](__m128i units) {
            return _mm_subs_epu16(_mm_sub_epi16(units, _mm_set1_epi16(1)), _mm_set1_epi16(0x7E));
        };
        __m128i all;
        if (n >= 8) {  // identifiers and names, first
            all = outside(load(p + n - 8));
            for (std::size_t i = 0; i + 8 < n; i += 8) {
                all = _mm_or_si128(all, outside(load(p + i)));
            }
        } else if (n >= 4) {
            all = outside(firstAndLastFour(p, n));
        } else {
            return ScalarRuns::isShortAsciiWithoutZero(p, n);
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi16(all, _mm_setzero_si128())) == 0xFFFF;
    }

    // As ScalarRuns::shortUnits: the blocks OR-ed for ASCII and their
    // zero units OR-ed, as isShortAsciiWithoutZero takes them.
    static ShortUnits shortUnits(const char16_t* p, std::size_t n) noexcept {
        VDI_ASSERT(paths::copiedInline(n));
        if (n < 4) {
            return ScalarRuns::shortUnits(p, n);
        }
        const __m128i zero = _mm_setzero_si128();
        __m128i all = n < 8 ? firstAndLastFour(p, n) : load(p + n - 8);
        __m128i zeros = _mm_cmpeq_epi16(all, zero);
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            const __m128i block = load(p + i);
            all = _mm_or_si128(all, block);
            zeros = _mm_or_si128(zeros, _mm_cmpeq_epi16(block, zero));
        }
        return {allAscii(all, p), _mm_movemask_epi8(zeros) == 0};
    }

    // As ScalarRuns::zeroFree, the last block overlapping the one before.
    static bool zeroFree(const char16_t* p, std::size_t n) noexcept {
        if (n < 8) {
            return ScalarRuns::zeroFree(p, n);
        }
        const __m128i zero = _mm_setzero_si128();
        __m128i found = _mm_cmpeq_epi16(load(p + n - 8), zero);
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            found = _mm_or_si128(found, _mm_cmpeq_epi16(load(p + i), zero));
        }
        return _mm_movemask_epi8(found) == 0;
    }

    // As ScalarRuns::zeroAt, inline where memchr is a call: the bytes
    // before the last block a block a step, the last one overlapping them.
    static std::size_t zeroAt(const unsigned char* p, std::size_t n) noexcept {
        if (n < 16) {
            return ScalarRuns::zeroAt(p, n);
        }
        const __m128i zero = _mm_setzero_si128();
        for (std::size_t i = 0; i + 16 < n; i += 16) {
            if (const unsigned found =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(p + i), zero)));
                found != 0) {
                return i + static_cast<std::size_t>(lowestBit32(found));
            }
        }
        const unsigned found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(p + n - 16), zero)));
        return found == 0 ? n : n - 16 + static_cast<std::size_t>(lowestBit32(found));
    }

    static std::size_t asciiLength(const unsigned char* p, std::size_t n) noexcept {
        if (n < 16) {
            return ScalarRuns::asciiLength(p, n);
        }
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            if (const unsigned high = nonAscii(load(p + i)); high != 0) {
                return i + static_cast<std::size_t>(lowestBit32(high));
            }
        }
        if (i == n) {
            return n;
        }
        // The last block, less the bytes already seen.
        const std::size_t seen = i - (n - 16);
        const unsigned high = nonAscii(load(p + n - 16)) >> seen << seen;
        return high == 0 ? n : n - 16 + static_cast<std::size_t>(lowestBit32(high));
    }

    static std::size_t asciiLength(const char16_t* p, std::size_t n) noexcept {
        if (n < 8) {
            return ScalarRuns::asciiLength(p, n);
        }
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            if (const unsigned high = nonAsciiUnits(load(p + i)); high != 0) {
                return i + static_cast<std::size_t>(lowestBit32(high)) / 2;
            }
        }
        if (i == n) {
            return n;
        }
        const std::size_t seen = i - (n - 8);
        const unsigned high = nonAsciiUnits(load(p + n - 8)) >> (2 * seen) << (2 * seen);
        return high == 0 ? n : n - 8 + static_cast<std::size_t>(lowestBit32(high)) / 2;
    }

    static void widenAscii(const unsigned char* p, std::size_t n, char16_t* out) noexcept {
        const __m128i zero = _mm_setzero_si128();
        const auto widen16 = [&](std::size_t at) {
            const __m128i block = load(p + at);
            store(out + at, _mm_unpacklo_epi8(block, zero));
            store(out + at + 8, _mm_unpackhi_epi8(block, zero));
        };
        if (n >= 16) {
            for (std::size_t i = 0; i + 16 <= n; i += 16) {
                widen16(i);
            }
            if (n % 16 != 0) {
                widen16(n - 16);  // rewrites some units with the same values
            }
        } else if (n >= 8) {
            const auto widen8 = [&](std::size_t at) {
                const __m128i block = loadLow(p + at);
                store(out + at, _mm_unpacklo_epi8(block, zero));
            };
            widen8(0);
            widen8(n - 8);
        } else {
            ScalarRuns::widenAscii(p, n, out);
        }
    }

    static void narrowAscii(const char16_t* p, std::size_t n, unsigned char* out) noexcept {
        const auto narrow16 = [&](std::size_t at) {
            store(out + at, _mm_packus_epi16(load(p + at), load(p + at + 8)));
        };
        if (n >= 16) {
            for (std::size_t i = 0; i + 16 <= n; i += 16) {
                narrow16(i);
            }
            if (n % 16 != 0) {
                narrow16(n - 16);
            }
        } else if (n >= 8) {
            const auto narrow8 = [&](std::size_t at) {
                const __m128i units = load(p + at);
                _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(out + at)),
                                 _mm_packus_epi16(units, units));
            };
            narrow8(0);
            narrow8(n - 8);
        } else {
            ScalarRuns::narrowAscii(p, n, out);
        }
    }

    // As ScalarRuns::widenAsciiRun, sixteen bytes a block, each block
    // widened whole as it is looked at, where `room` holds it: the units
    // past the run are written over by what follows it. A run then costs
    // one branch missed where it ends, where finding its length first and
    // then copying it missed more (French 1.3 times as fast, with a fault
    // a KiB 1.6 times). A run of one byte between others, as a space
    // between words of Cyrillic or Arabic text, is copied alone.
    static std::size_t widenAsciiRun(const unsigned char* p, std::size_t n, char16_t* out,
                                     std::size_t room) noexcept {
        const std::size_t most = n < room ? n : room;
        if (most >= 2 && p[0] < 0x80 && p[1] >= 0x80) {
            out[0] = p[0];
            return 1;
        }
        const __m128i zero = _mm_setzero_si128();
        std::size_t i = 0;
        for (; i + 16 <= most; i += 16) {
            const __m128i bytes = load(p + i);
            store(out + i, _mm_unpacklo_epi8(bytes, zero));
            store(out + i + 8, _mm_unpackhi_epi8(bytes, zero));
            if (const unsigned high = nonAscii(bytes); high != 0) {
                return i + static_cast<std::size_t>(lowestBit32(high));
            }
        }
        const std::size_t rest = ScalarRuns::asciiLength(p + i, most - i);
        ScalarRuns::widenAscii(p + i, rest, out + i);
        return i + rest;
    }

    // As ScalarRuns::narrowAsciiRun, sixteen units a step, then eight, in
    // the same way as widenAsciiRun (the library's French 1.2 times as fast,
    // with a fault a KiB 1.3 times; Hindi 1.2 and ASCII 1.25 times).
    VDI_ALWAYS_INLINE static std::size_t narrowAsciiRun(const char16_t* p, std::size_t n,
                                                        unsigned char* out,
                                                        std::size_t room) noexcept {
        const std::size_t most = n < room ? n : room;
        if (most >= 2 && p[0] < 0x80 && p[1] >= 0x80) {
            out[0] = static_cast<unsigned char>(p[0]);
            return 1;
        }
        std::size_t i = 0;
        for (; i + 16 <= most; i += 16) {
            const __m128i first = load(p + i);
            const __m128i second = load(p + i + 8);
            store(out + i, _mm_packus_epi16(first, second));
            if (const unsigned high = nonAsciiUnits(first) | nonAsciiUnits(second) << 16;
                high != 0) {
                return i + static_cast<std::size_t>(lowestBit32(high)) / 2;
            }
        }
        if (i + 8 <= most) {
            const __m128i units = load(p + i);
            _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(out + i)),
                             _mm_packus_epi16(units, units));
            if (const unsigned high = nonAsciiUnits(units); high != 0) {
                return i + static_cast<std::size_t>(lowestBit32(high)) / 2;
            }
            i += 8;
        }
        const std::size_t rest = ScalarRuns::asciiLength(p + i, most - i);
        ScalarRuns::narrowAscii(p + i, rest, out + i);
        return i + rest;
    }

    // Eight units a block: each takes one byte, one more from U+0080 and
    // another from U+0800, as long as the block holds no surrogate.
    static std::size_t bmpUtf8Length(const char16_t* p, std::size_t n,
                                     std::size_t& taken) noexcept {
        if (n < 8) {
            return ScalarRuns::bmpUtf8Length(p, n, taken);
        }
        const __m128i zero = _mm_setzero_si128();
        const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xF800));
        const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
        // Per lane, the bytes the lane's units take: 3, less one for each
        // bound the unit is below (each comparison is -1 there).
        const auto lengths = [&](__m128i block) {
            const __m128i isAscii =
                _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x7F)), zero);
            const __m128i below800 =
                _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x7FF)), zero);
            return _mm_add_epi16(_mm_set1_epi16(3), _mm_add_epi16(isAscii, below800));
        };
        const auto hasSurrogate = [&](__m128i block) {
            return _mm_movemask_epi8(
                       _mm_cmpeq_epi16(_mm_and_si128(block, surrogateMask), surrogate)) != 0;
        };
        // Per lane; a lane grows by at most 3 a block, and its sum is taken
        // as a signed 16-bit value: stop before it could pass 32767.
        __m128i bytes = zero;
        constexpr std::size_t kMostUnits = std::size_t{8} * 8192;
        const std::size_t limit = n < kMostUnits ? n : kMostUnits;
        std::size_t i = 0;
        for (; i + 8 <= limit; i += 8) {
            const __m128i block = load(p + i);
            if (hasSurrogate(block)) {
                break;
            }
            bytes = _mm_add_epi16(bytes, lengths(block));
        }
        if (i + 8 > limit && i < n && n == limit) {
            // The last block, its lanes already seen masked off.
            const std::size_t seen = i - (n - 8);
            const __m128i block = load(p + n - 8);
            const __m128i keep = _mm_xor_si128(load(kSeenMask + 8 - seen), _mm_set1_epi16(-1));
            if (!hasSurrogate(_mm_and_si128(block, keep))) {
                bytes = _mm_add_epi16(bytes, _mm_and_si128(lengths(block), keep));
                i = n;
            }
        }
        // The lanes' sum.
        const __m128i pairs = _mm_madd_epi16(bytes, _mm_set1_epi16(1));
        const __m128i quads = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0x4E));
        const __m128i all = _mm_add_epi32(quads, _mm_shuffle_epi32(quads, 0xB1));
        std::size_t total = static_cast<std::uint32_t>(_mm_cvtsi128_si32(all));
        std::size_t rest = 0;
        total += ScalarRuns::bmpUtf8Length(p + i, n - i < 8 ? n - i : 8, rest);
        taken = i + rest;
        return total;
    }

    // Eight lanes of -1 then eight of 0: from `kSeenMask + 8 - seen`, the
    // first `seen` lanes are -1.
    static constexpr std::int16_t kSeenMask[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                   0,  0,  0,  0,  0,  0,  0,  0};
};

}  // namespace vdi::utf
#endif
