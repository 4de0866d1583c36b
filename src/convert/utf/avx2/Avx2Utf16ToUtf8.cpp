// UTF-16 to UTF-8 with AVX2. The measuring pass counts the bytes of four
// groups of 32 units a step (one group a step near the end), surrogate
// pairs included, and keeps the smallest unit of each lane, which says
// whether one before the last is zero. The converting pass takes
// groups of 32 units and decides once for a group that is all ASCII, all
// below U+0800, or free of surrogate pairs (its lone surrogates become
// U+FFFD in the registers); each such group goes through shuffles in fixed
// steps, sixteen units a step where its units are ASCII or from U+0800, and
// a run of groups below U+0800, or of ASCII and from U+0800, goes on a loop
// of its own that tests only what ends the run. A group of sixteen pairs
// goes four aligned pairs a step; any other group with pairs goes in blocks
// of eight, where four aligned pairs have a shuffle of their own, as have
// one unit and four pairs, and any other block goes a code point at a time.
//
// The design is that of the published vector transcoders (Lemire and Keiser,
// "Transcoding billions of Unicode characters per second with SIMD
// instructions", 2022): classify a block of units by the bytes they need,
// compute every byte of every unit at its widest, and pack the bytes wanted
// with a shuffle chosen by that classification (Avx2EncodeTables.h).
#include "utf/avx2/Avx2.h"

#if defined(VDI_AVX2)
#include "utf/Paths.h"
#include "utf/avx2/Avx2EncodeTables.h"
#include "utf/sequence/Utf16Encoding.h"
#include "utf/vector/PaddedTail.h"
#include "utf/vector/Prefetch.h"
#include "utf/vector/Surrogates.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace vdi::utf::avx2 {
namespace {

VDI_AVX2_INLINE __m256i load256(const char16_t* p) noexcept {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VDI_AVX2_INLINE __m256i load256(const tables::PairedPack& pack) noexcept {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pack.shuffle.data()));
}

VDI_AVX2_INLINE __m128i load128(const void* p) noexcept {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

VDI_AVX2_INLINE void store128(unsigned char* out, __m128i bytes) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

// Thirty-two units below U+0080, in two registers, into 32 bytes.
VDI_AVX2_INLINE void narrow32(__m256i first, __m256i second, unsigned char* out) noexcept {
    const __m256i bytes = _mm256_packus_epi16(first, second);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute4x64_epi64(bytes, 0xD8));
}

// Eight units below U+0800; writes sixteen bytes, returns how many count.
VDI_AVX2_INLINE std::size_t encodeTwoByte(__m128i units, unsigned char* out) noexcept {
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x7F)), _mm_setzero_si128());
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
    const __m128i trail =
        _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i lanes =
        _mm_blendv_epi8(_mm_or_si128(lead, _mm_slli_epi16(trail, 8)), units, ascii);
    const auto key = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii, ascii))) & 0xFF;
    store128(out, _mm_shuffle_epi8(lanes, load128(tables::kTwoBytePacks.shuffles[key].data())));
    return tables::kTwoBytePacks.lengths[key];
}

// Packs each 128-bit half of `lanes` with its own entry of `packs`; writes
// sixteen bytes at out and sixteen after the low half's bytes, returns how
// many count.
VDI_AVX2_INLINE std::size_t packHalves(__m256i lanes, const tables::Packs& packs, unsigned low,
                                       unsigned high, unsigned char* out) noexcept {
    const __m256i shuffle =
        _mm256_inserti128_si256(_mm256_castsi128_si256(load128(packs.shuffles[low].data())),
                                load128(packs.shuffles[high].data()), 1);
    const __m256i packed = _mm256_shuffle_epi8(lanes, shuffle);
    const std::size_t lowLength = packs.lengths[low];
    store128(out, _mm256_castsi256_si128(packed));
    store128(out + lowLength, _mm256_extracti128_si256(packed, 1));
    return lowLength + packs.lengths[high];
}

// Sixteen units below U+0800, each 128-bit half packed with its own table
// entry (see packHalves).
VDI_AVX2_INLINE std::size_t encodeTwoByte16(__m256i units, unsigned char* out) noexcept {
    // Signed, as every unit is below U+0800.
    const __m256i ascii = _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), units);
    // [lead, trail]: the unit's top five bits under C0, its low six under 80.
    const __m256i two = _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(units, 6),
                        _mm256_and_si256(_mm256_slli_epi16(units, 8), _mm256_set1_epi16(0x3F00))),
        _mm256_set1_epi16(static_cast<short>(0x80C0)));
    const __m256i lanes = _mm256_blendv_epi8(two, units, ascii);
    // The pack works a 128-bit half at a time: bits 0..7 say which units of
    // the low half are ASCII, bits 16..23 those of the high half.
    const auto keys = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(ascii, ascii)));
    return packHalves(lanes, tables::kTwoBytePacks, keys & 0xFF, keys >> 16 & 0xFF, out);
}

// Eight units without surrogates, one a 32-bit lane, each unit's one to
// three bytes computed at their place in its lane; `wide` marks the lanes
// of more than one byte, `three` those of three.
struct UnitBytes {
    __m256i lanes;
    __m256i wide;
    __m256i three;
};

VDI_AVX2_INLINE UnitBytes unitBytes(__m256i units) noexcept {
    const __m256i trail = _mm256_set1_epi32(0x80);
    const __m256i payload = _mm256_set1_epi32(0x3F);
    const __m256i last = _mm256_or_si256(_mm256_and_si256(units, payload), trail);
    const __m256i middle =
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(units, 6), payload), trail);
    const __m256i two =
        _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(units, 6), _mm256_set1_epi32(0xC0)),
                        _mm256_slli_epi32(last, 8));
    const __m256i three =
        _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(units, 12), _mm256_set1_epi32(0xE0)),
                        _mm256_or_si256(_mm256_slli_epi32(middle, 8), _mm256_slli_epi32(last, 16)));
    const __m256i aboveAscii = _mm256_cmpgt_epi32(units, _mm256_set1_epi32(0x7F));
    const __m256i above800 = _mm256_cmpgt_epi32(units, _mm256_set1_epi32(0x7FF));
    return {_mm256_blendv_epi8(_mm256_blendv_epi8(units, two, aboveAscii), three, above800),
            aboveAscii, above800};
}

// Packs the bytes of eight lanes, each 128-bit half with its own table
// entry (see packHalves).
VDI_AVX2_INLINE std::size_t packUnitBytes(const UnitBytes& bytes, unsigned char* out) noexcept {
    const auto wide = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(bytes.wide)));
    const auto three = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(bytes.three)));
    return packHalves(bytes.lanes, tables::kThreeBytePacks, (wide & 0xF) | (three & 0xF) << 4,
                      wide >> 4 | (three >> 4) << 4, out);
}

VDI_AVX2_INLINE std::size_t encodeThreeByte8(__m256i units, unsigned char* out) noexcept {
    return packUnitBytes(unitBytes(units), out);
}

// Sixteen units without surrogates, each below U+0080 or from U+0800 up.
// Each unit's bytes are computed in two 16-bit lanes, [lead, middle] (or the
// ASCII byte) and last, which interleave into 32-bit lanes of four units a
// 128-bit half; a half packs its one or three bytes a lane with its half
// of one table entry. Returns the bytes written (stores extend to 52 bytes).
VDI_AVX2_INLINE std::size_t encodeOneOrThreeByte16(__m256i units, unsigned char* out) noexcept {
    const __m256i ascii = _mm256_cmpeq_epi16(_mm256_subs_epu16(units, _mm256_set1_epi16(0x7F)),
                                             _mm256_setzero_si256());
    // The 64-bit lanes in the order 0 2 1 3, so that the interleaves take units
    // 0..7 and 8..15.
    const __m256i u = _mm256_permute4x64_epi64(units, 0xD8);
    const __m256i leadMiddle = _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(u, 12),
                        _mm256_and_si256(_mm256_slli_epi16(u, 2), _mm256_set1_epi16(0x3F00))),
        _mm256_set1_epi16(static_cast<short>(0x80E0)));
    const __m256i first = _mm256_blendv_epi8(leadMiddle, u, _mm256_permute4x64_epi64(ascii, 0xD8));
    const __m256i last =
        _mm256_or_si256(_mm256_and_si256(u, _mm256_set1_epi16(0x3F)), _mm256_set1_epi16(0x80));
    // The keys come from the units as loaded, so that the stores' addresses
    // wait on little.
    const auto keys = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(ascii, ascii)));
    const unsigned frontKey = keys & 0xFF;
    const unsigned backKey = keys >> 16 & 0xFF;
    const __m256i front = _mm256_shuffle_epi8(_mm256_unpacklo_epi16(first, last),
                                              load256(tables::kOneOrThreeBytePacks[frontKey]));
    const __m256i back = _mm256_shuffle_epi8(_mm256_unpackhi_epi16(first, last),
                                             load256(tables::kOneOrThreeBytePacks[backKey]));
    const tables::PairedLengths& frontLength = tables::kOneOrThreeByteLengths[frontKey];
    const tables::PairedLengths& backLength = tables::kOneOrThreeByteLengths[backKey];
    unsigned char* const half = out + frontLength.both;
    store128(out, _mm256_castsi256_si128(front));
    store128(out + frontLength.low, _mm256_extracti128_si256(front, 1));
    store128(half, _mm256_castsi256_si128(back));
    store128(half + backLength.low, _mm256_extracti128_si256(back, 1));
    return std::size_t{frontLength.both} + backLength.both;
}

// Sixteen units from U+0800 up without surrogates, three bytes each: each
// 128-bit half of `front` holds the first sixteen of its eight units' 24
// bytes, the low eight bytes of the same half of `back` the rest.
struct ThreeByteHalves {
    __m256i front;
    __m256i back;
};

VDI_AVX2_INLINE ThreeByteHalves threeByteHalves(__m256i units) noexcept {
    const __m256i payload = _mm256_set1_epi16(0x3F);
    const __m256i trail = _mm256_set1_epi16(0x80);
    const __m256i lead = _mm256_or_si256(_mm256_srli_epi16(units, 12), _mm256_set1_epi16(0xE0));
    const __m256i middle =
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(units, 6), payload), trail);
    const __m256i last = _mm256_or_si256(_mm256_and_si256(units, payload), trail);
    const __m256i leadMiddle = _mm256_or_si256(lead, _mm256_slli_epi16(middle, 8));
    // Output byte 3i + j of a half takes byte j of unit i's [lead, middle]
    // or its last (L, M, T below; -1 gives a zero byte, which the OR fills).
    //   front, bytes 0..15:  L0 M0 T0 L1 M1 T1 L2 M2 T2 L3 M3 T3 L4 M4 T4 L5
    //   back, bytes 16..23:  M5 T5 L6 M6 T6 L7 M7 T7
    // [lead, middle] of unit i are bytes 2i and 2i + 1 of leadMiddle, the
    // last byte is byte 2i of last.
    const __m256i front = _mm256_or_si256(
        _mm256_shuffle_epi8(
            leadMiddle, _mm256_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10, 0, 1,
                                         -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10)),
        _mm256_shuffle_epi8(
            last, _mm256_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1, -1,
                                   -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1)));
    const __m256i back = _mm256_or_si256(
        _mm256_shuffle_epi8(leadMiddle, _mm256_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1, 11, -1, 12, 13, -1, 14,
                                                         15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm256_shuffle_epi8(last, _mm256_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1,
                                                   -1, -1, -1, -1, -1, 10, -1, -1, 12, -1, -1, 14,
                                                   -1, -1, -1, -1, -1, -1, -1, -1)));
    return {front, back};
}

// Eight such units into 24 bytes.
VDI_AVX2_INLINE void encodeThreeByteOnly(__m128i units, unsigned char* out) noexcept {
    const ThreeByteHalves bytes = threeByteHalves(_mm256_castsi128_si256(units));
    store128(out, _mm256_castsi256_si128(bytes.front));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_castsi256_si128(bytes.back));
}

// Sixteen into 48 bytes, each half's 24 in turn; a back's upper eight
// bytes are zeros, which the next store covers or the output space takes
// (stores extend to 56 bytes).
VDI_AVX2_INLINE void encodeThreeByteOnly16(__m256i units, unsigned char* out) noexcept {
    const ThreeByteHalves bytes = threeByteHalves(units);
    store128(out, _mm256_castsi256_si128(bytes.front));
    store128(out + 16, _mm256_castsi256_si128(bytes.back));
    store128(out + 24, _mm256_extracti128_si256(bytes.front, 1));
    store128(out + 40, _mm256_extracti128_si256(bytes.back, 1));
}

// Eight units that are four surrogate pairs, a pair a 32-bit lane, into
// sixteen bytes.
VDI_AVX2_INLINE void encodePairs(__m128i pairs, unsigned char* out) noexcept {
    const __m128i high = _mm_and_si128(pairs, _mm_set1_epi32(0xFFFF));
    const __m128i low = _mm_srli_epi32(pairs, 16);
    const __m128i value = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(high, 10), low),
                                        _mm_set1_epi32(-surrogates::kPairBias));
    const __m128i payload = _mm_set1_epi32(0x3F);
    const __m128i bytes = _mm_or_si128(
        _mm_or_si128(_mm_srli_epi32(value, 18),
                     _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(value, 12), payload), 8)),
        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(value, 6), payload), 16),
                     _mm_slli_epi32(_mm_and_si128(value, payload), 24)));
    store128(out, _mm_or_si128(bytes, _mm_set1_epi32(static_cast<int>(0x808080F0u))));
}

VDI_AVX2_INLINE bool none(__m128i mask) noexcept {
    return _mm_testz_si128(mask, mask) != 0;
}

// Encodes the eight units at p (eight or nine where the last starts a
// pair; p[8] is read); returns the units taken.
VDI_AVX2_INLINE std::size_t encodeBlock(const char16_t* p, const char16_t* end,
                                        unsigned char*& out) noexcept {
    const __m128i units = load128(p);
    if (none(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xF800))))) {
        out += encodeTwoByte(units, out);
        return 8;
    }
    const __m128i surrogates =
        _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xF800))),
                        _mm_set1_epi16(static_cast<short>(0xD800)));
    if (none(surrogates)) {
        const __m128i belowThreeByte = _mm_cmpeq_epi16(
            _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xF800))), _mm_setzero_si128());
        if (none(belowThreeByte)) {
            encodeThreeByteOnly(units, out);
            out += 24;
            return 8;
        }
        out += encodeThreeByte8(_mm256_cvtepu16_epi32(units), out);
        return 8;
    }
    // Surrogates that pair with no neighbour (the unit after the block
    // counts) are U+FFFD, a unit like any other.
    const __m128i halfTag = _mm_set1_epi16(static_cast<short>(0xFC00));
    const __m128i pairStarts = _mm_and_si128(
        _mm_cmpeq_epi16(_mm_and_si128(units, halfTag), _mm_set1_epi16(static_cast<short>(0xD800))),
        _mm_cmpeq_epi16(_mm_and_si128(load128(p + 1), halfTag),
                        _mm_set1_epi16(static_cast<short>(0xDC00))));
    if (none(pairStarts)) {
        const __m128i replaced =
            _mm_blendv_epi8(units, _mm_set1_epi16(static_cast<short>(0xFFFD)), surrogates);
        out += encodeThreeByte8(_mm256_cvtepu16_epi32(replaced), out);
        return 8;
    }
    const __m128i pairShape = _mm_set1_epi32(static_cast<int>(0xFC00FC00u));
    const __m128i pairs = _mm_set1_epi32(static_cast<int>(0xDC00D800u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(units, pairShape), pairs)) == 0xFFFF) {
        encodePairs(units, out);
        out += 16;
        return 8;
    }
    // One unit, then four pairs, as a character between emoji or a byte
    // order mark before them has: the pairs that follow are aligned again.
    const __m128i shifted = load128(p + 1);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(shifted, pairShape), pairs)) == 0xFFFF) {
        unsigned char* const unbounded = out + 4;
        encodeOne(p, end, out, unbounded);
        encodePairs(shifted, out);
        out += 16;
        return 9;
    }
    const char16_t* q = p;
    while (q < p + 8) {
        unsigned char* const unbounded = out + 4;  // a code point takes at most four bytes
        q += encodeOne(q, end, out, unbounded);
    }
    return static_cast<std::size_t>(q - p);
}

// A group of 32 units with its lone surrogates replaced by U+FFFD, where it
// holds no surrogate pair (the unit after it counts).
struct Group {
    bool ok;
    bool allThreeByte;  // every unit from U+0800 up
    __m256i first;
    __m256i second;
};

// Lanes of 0xFFFF where a surrogate pair starts, `next` being `units` moved
// on by one.
VDI_AVX2_INLINE __m256i pairStarts(__m256i units, __m256i next) noexcept {
    const __m256i halfTag = _mm256_set1_epi16(static_cast<short>(0xFC00));
    return _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_and_si256(units, halfTag),
                                               _mm256_set1_epi16(static_cast<short>(0xD800))),
                            _mm256_cmpeq_epi16(_mm256_and_si256(next, halfTag),
                                               _mm256_set1_epi16(static_cast<short>(0xDC00))));
}

VDI_AVX2_INLINE __m256i lonesReplaced(__m256i units) noexcept {
    const __m256i surrogate =
        _mm256_cmpeq_epi16(_mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))),
                           _mm256_set1_epi16(static_cast<short>(0xD800)));
    return _mm256_blendv_epi8(units, _mm256_set1_epi16(static_cast<short>(0xFFFD)), surrogate);
}

VDI_AVX2_INLINE Group withoutPairs(const char16_t* p, __m256i first, __m256i second) noexcept {
    const __m256i pairs =
        _mm256_or_si256(pairStarts(first, load256(p + 1)), pairStarts(second, load256(p + 17)));
    if (_mm256_testz_si256(pairs, pairs) == 0) {
        return {false, false, first, second};
    }
    const __m256i a = lonesReplaced(first);
    const __m256i b = lonesReplaced(second);
    const __m256i fromU800 = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i narrow = _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_and_si256(a, fromU800), zero),
                                           _mm256_cmpeq_epi16(_mm256_and_si256(b, fromU800), zero));
    return {true, _mm256_testz_si256(narrow, narrow) != 0, a, b};
}

// Whether any of the 32 units is a surrogate; `widest` is the greater of
// each two, which says at once for most text that none is.
VDI_AVX2_INLINE bool hasSurrogates(__m256i first, __m256i second, __m256i widest) noexcept {
    const __m256i fromD800 =
        _mm256_subs_epu16(widest, _mm256_set1_epi16(static_cast<short>(0xD7FF)));
    if (_mm256_testz_si256(fromD800, fromD800) != 0) {
        return false;
    }
    const __m256i surrogateTag = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i surrogate = _mm256_set1_epi16(static_cast<short>(0xD800));
    const __m256i found =
        _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_and_si256(first, surrogateTag), surrogate),
                        _mm256_cmpeq_epi16(_mm256_and_si256(second, surrogateTag), surrogate));
    return _mm256_testz_si256(found, found) == 0;
}

// Whether every one of the 32 units is from U+0800 up.
VDI_AVX2_INLINE bool allFromU0800(__m256i first, __m256i second) noexcept {
    const __m256i narrow =
        _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_min_epu16(first, second),
                                            _mm256_set1_epi16(static_cast<short>(0xF800))),
                           _mm256_setzero_si256());
    return _mm256_testz_si256(narrow, narrow) != 0;
}

// Whether none of the 32 units is from U+0080 to U+07FF. Less 0x80, ASCII
// wraps to FF80 and above and the two-byte units fall below 0x780.
VDI_AVX2_INLINE bool withoutTwoByte(__m256i first, __m256i second) noexcept {
    const __m256i from80 = _mm256_set1_epi16(static_cast<short>(0x80));
    const __m256i least =
        _mm256_min_epu16(_mm256_sub_epi16(first, from80), _mm256_sub_epi16(second, from80));
    const __m256i twoByte = _mm256_subs_epu16(_mm256_set1_epi16(0x780), least);
    return _mm256_testz_si256(twoByte, twoByte) != 0;
}

// All ones in each 32-bit lane that holds a surrogate pair, its high half
// first.
VDI_AVX2_INLINE __m256i pairLanes(__m256i units) noexcept {
    const __m256i pairTag = _mm256_set1_epi32(static_cast<int>(0xFC00FC00u));
    const __m256i pair = _mm256_set1_epi32(static_cast<int>(0xDC00D800u));
    return _mm256_cmpeq_epi32(_mm256_and_si256(units, pairTag), pair);
}

// Whether the 32 units are sixteen surrogate pairs, the first unit a high
// half.
VDI_AVX2_INLINE bool allPairs(__m256i first, __m256i second) noexcept {
    return _mm256_movemask_epi8(_mm256_and_si256(pairLanes(first), pairLanes(second))) == -1;
}

// Whether every 32-bit lane set in `lanes` holds a surrogate pair, its high
// half first.
VDI_AVX2_INLINE bool pairsIn(__m256i units, __m256i lanes) noexcept {
    return _mm256_testc_si256(pairLanes(units), lanes) != 0;
}

// Eight units, the k-th of 32 in two registers.
VDI_AVX2_INLINE __m128i eightUnits(__m256i first, __m256i second, int k) noexcept {
    const __m256i units = k < 2 ? first : second;
    return (k & 1) == 0 ? _mm256_castsi256_si128(units) : _mm256_extracti128_si256(units, 1);
}

// Sixteen units with surrogates among them; `next` and `previous` are the
// same moved on and back by one unit, zeros where they run out. Each unit
// keeps its 32-bit lane: a surrogate pair's four bytes are split between
// its halves, two each, the high half's from its own bits alone (with v its
// ten bits plus 0x40, the code point is v << 10 plus the low half's ten)
// and the low half's from its bits and the high half's last two. Lone
// surrogates are U+FFFD.
VDI_AVX2_INLINE std::size_t encodeWithPairs16(__m256i units, __m256i next, __m256i previous,
                                              unsigned char* out) noexcept {
    // A pair ends where one starts at the unit before.
    const __m256i starts = pairStarts(units, next);
    const __m256i halves = _mm256_or_si256(starts, pairStarts(previous, units));
    const __m256i v = _mm256_add_epi16(_mm256_and_si256(units, _mm256_set1_epi16(0x3FF)),
                                       _mm256_set1_epi16(0x40));
    // [F0 | v >> 8, 80 | v >> 2 & 3F] and [80 | high << 4 & 30 | low >> 6 & F, 80 | low & 3F].
    const __m256i highBytes = _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(v, 8),
                        _mm256_and_si256(_mm256_slli_epi16(v, 6), _mm256_set1_epi16(0x3F00))),
        _mm256_set1_epi16(static_cast<short>(0x80F0)));
    const __m256i lowBytes = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(previous, 4), _mm256_set1_epi16(0x30)),
                        _mm256_and_si256(_mm256_srli_epi16(units, 6), _mm256_set1_epi16(0xF))),
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(units, 8), _mm256_set1_epi16(0x3F00)),
                        _mm256_set1_epi16(static_cast<short>(0x8080))));
    const __m256i halfBytes = _mm256_blendv_epi8(lowBytes, highBytes, starts);
    const __m256i replaced = lonesReplaced(units);
    std::size_t bytes = 0;
    for (int k = 0; k < 2; ++k) {
        UnitBytes eight = unitBytes(_mm256_cvtepu16_epi32(eightUnits(replaced, replaced, k)));
        const __m256i inPair = _mm256_cvtepi16_epi32(eightUnits(halves, halves, k));
        eight.lanes = _mm256_blendv_epi8(
            eight.lanes, _mm256_cvtepu16_epi32(eightUnits(halfBytes, halfBytes, k)), inPair);
        eight.three = _mm256_andnot_si256(inPair, eight.three);
        bytes += packUnitBytes(eight, out + bytes);
    }
    return bytes;
}

// What sixteen units take less than three bytes each: -1 a unit below
// U+0800, -1 more below U+0080.
VDI_AVX2_INLINE __m256i belowThreeBytes(__m256i units) noexcept {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ascii =
        _mm256_cmpeq_epi16(_mm256_subs_epu16(units, _mm256_set1_epi16(0x7F)), zero);
    const __m256i belowTwoByte =
        _mm256_cmpeq_epi16(_mm256_subs_epu16(units, _mm256_set1_epi16(0x7FF)), zero);
    return _mm256_add_epi16(ascii, belowTwoByte);
}

// -2 where a surrogate pair starts among sixteen units, `next` being the
// same moved on by one.
VDI_AVX2_INLINE __m256i pairCorrections(__m256i units, __m256i next) noexcept {
    const __m256i pair = pairStarts(units, next);
    return _mm256_add_epi16(pair, pair);
}

// A block of eight units (nine, where it ends in a pair) writes at most 27
// bytes, and its stores extend up to 28. A group reads at most 36 units,
// four blocks of nine; the loops ask for kGroupInput, a few more.
constexpr std::ptrdiff_t kGroupOutput = std::ptrdiff_t{4} * 28;
constexpr std::ptrdiff_t kGroupInput = 40;

// Whether no unit is from U+0080, of those whose greatest units (or whose
// units ORed) are `widest`.
VDI_AVX2_INLINE bool allAscii(__m256i widest) noexcept {
    return _mm256_testz_si256(widest, _mm256_set1_epi16(static_cast<short>(0xFF80))) != 0;
}

// Whether every unit of the 32 with greatest units `widest` is below
// U+0800.
VDI_AVX2_INLINE bool allBelowU0800(__m256i widest) noexcept {
    return _mm256_testz_si256(widest, _mm256_set1_epi16(static_cast<short>(0xF800))) != 0;
}

// Loads the group at p where it and its output space are whole; false near either
// end.
VDI_AVX2_INLINE bool loadGroup(const char16_t* p, const char16_t* end, const unsigned char* out,
                               const unsigned char* outEnd, __m256i& first,
                               __m256i& second) noexcept {
    if (end - p < kGroupInput || outEnd - out < kGroupOutput) {
        return false;
    }
    prefetch(p, out);
    first = load256(p);
    second = load256(p + 16);
    return true;
}

// Runs of groups of one kind, Cyrillic or Devanagari text say, go on in a
// loop of their own that tests only what ends the run; each returns at the
// first group of another kind, or near either end, with p at it. Both
// narrow the ASCII groups between their own in a loop of their own: as a
// helper taking the pointers and registers by reference, GCC kept them in
// memory, 2-3% slower on every script.

// Groups below U+0800, not all ASCII, the first of them given.
VDI_AVX2_INLINE void convertTwoByteRun(__m256i first, __m256i second, const char16_t*& p,
                                       const char16_t* end, unsigned char*& out,
                                       const unsigned char* outEnd) noexcept {
    for (;;) {
        out += encodeTwoByte16(first, out);
        out += encodeTwoByte16(second, out);
        p += 32;
        __m256i widest;
        for (;;) {
            if (!loadGroup(p, end, out, outEnd, first, second)) {
                return;
            }
            widest = _mm256_max_epu16(first, second);
            if (!allAscii(widest)) {
                break;
            }
            narrow32(first, second, out);
            p += 32;
            out += 32;
        }
        if (!allBelowU0800(widest)) {
            return;
        }
    }
}

// Groups without surrogates, each unit below U+0080 or from U+0800 up, not
// all ASCII, the first of them given. Groups all ASCII between them, as CJK
// text with Latin words has after nearly every group, are narrowed here
// rather than ending the run.
VDI_AVX2_INLINE void convertOneOrThreeByteRun(__m256i first, __m256i second, const char16_t*& p,
                                              const char16_t* end, unsigned char*& out,
                                              const unsigned char* outEnd) noexcept {
    for (;;) {
        if (allFromU0800(first, second)) {
            encodeThreeByteOnly16(first, out);
            encodeThreeByteOnly16(second, out + 48);
            out += 96;
        } else {
            out += encodeOneOrThreeByte16(first, out);
            out += encodeOneOrThreeByte16(second, out);
        }
        p += 32;
        __m256i widest;
        for (;;) {
            if (!loadGroup(p, end, out, outEnd, first, second)) {
                return;
            }
            widest = _mm256_max_epu16(first, second);
            if (!allAscii(widest)) {
                break;
            }
            narrow32(first, second, out);
            p += 32;
            out += 32;
        }
        if (hasSurrogates(first, second, widest) || !withoutTwoByte(first, second)) {
            return;
        }
    }
}

// The converting pass: groups while the text and the result have space for
// their whole loads and stores.
VDI_AVX2_INLINE void convertGroups(const char16_t*& p, const char16_t* end, unsigned char*& out,
                                   const unsigned char* outEnd) noexcept {
    // The loop loads its groups itself: through loadGroup's references, its
    // registers took copies on every group.
    while (end - p >= kGroupInput && outEnd - out >= kGroupOutput) {
        prefetch(p, out);
        const __m256i first = load256(p);
        const __m256i second = load256(p + 16);
        const __m256i widest = _mm256_max_epu16(first, second);
        if (allAscii(widest)) {
            narrow32(first, second, out);
            p += 32;
            out += 32;
        } else if (allBelowU0800(widest)) {
            convertTwoByteRun(first, second, p, end, out, outEnd);
        } else if (!hasSurrogates(first, second, widest)) {
            // Text without surrogates, the common case: no pairs to find and
            // no lone surrogates to replace.
            if (withoutTwoByte(first, second)) {
                convertOneOrThreeByteRun(first, second, p, end, out, outEnd);
            } else {
                for (int block = 0; block < 4; ++block, p += 8) {
                    const __m128i units = eightUnits(first, second, block);
                    out += encodeThreeByte8(_mm256_cvtepu16_epi32(units), out);
                }
            }
        } else if (const Group group = withoutPairs(p, first, second); group.ok) {
            // No surrogate pairs: the same steps for every block, with no
            // branch for a rare character from U+0800 or lone surrogate to miss.
            if (group.allThreeByte) {
                encodeThreeByteOnly16(group.first, out);
                encodeThreeByteOnly16(group.second, out + 48);
                p += 32;
                out += 96;
            } else if (withoutTwoByte(group.first, group.second)) {
                out += encodeOneOrThreeByte16(group.first, out);
                out += encodeOneOrThreeByte16(group.second, out);
                p += 32;
            } else {
                for (int block = 0; block < 4; ++block, p += 8) {
                    out += encodeThreeByte8(
                        _mm256_cvtepu16_epi32(eightUnits(group.first, group.second, block)), out);
                }
            }
        } else if (allPairs(first, second)) {
            // Sixteen pairs, as emoji text has them.
            for (int block = 0; block < 4; ++block, p += 8, out += 16) {
                encodePairs(eightUnits(first, second, block), out);
            }
        } else {
            for (int block = 0; block < 4; ++block) {
                p += encodeBlock(p, end, out);
            }
        }
    }
}

// The units convertGroups leaves, for tail::convertPadded: what it takes a
// group with, and the most units it leaves where the result has space for
// their bytes, at least one a unit.
struct TailShape {
    using In = char16_t;
    using Out = unsigned char;
    static constexpr std::size_t kPad = kGroupInput;
    static constexpr std::size_t kSpace = kGroupOutput;
    static constexpr std::size_t kGrowth = 3;
    static constexpr std::size_t kLongest = kGroupOutput;
};

// The loop, as tail::convertPadded calls it.
struct TailLoop {
    VDI_AVX2 void operator()(const char16_t*& p, const char16_t* end, unsigned char*& out,
                             unsigned char* outEnd) const noexcept {
        convertGroups(p, end, out, outEnd);
    }
};

// The output space convertShort's stores need.
constexpr std::size_t kShortOutput = 56;
static_assert(paths::kAvx2ShortUnits == 16, "a short text is one register of sixteen units");

// A text of up to sixteen units, as names and titles are, in one register:
// loaded with zeros after it, encoded as sixteen units of a group are (or,
// with surrogates, by encodeWithPairs16, and an even count of units that
// are all pairs four bytes a pair), and the zeros' bytes, one a unit
// after the text's, dropped. The load is masked to the text's whole pairs
// of units, none read past it, and its last unit put in its lane apart
// (where the count is even, over itself). Returns the bytes written.
// Where more text follows, a last unit that is a pair's high half is left
// for the next step, and `count` says one unit fewer: the unit after it is
// not in the register. A step then still takes fifteen units, as more text
// follows only a step of a whole register.
VDI_AVX2_INLINE std::size_t convertShort(const char16_t* p, std::size_t& count, unsigned char* out,
                                         bool more) noexcept {
    VDI_ASSERT(count != 0 && count <= paths::kAvx2ShortUnits);
    VDI_ASSERT(!more || count == paths::kAvx2ShortUnits);
    const auto n = static_cast<int>(count);
    const __m256i pairs =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n / 2), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i lastLane =
        _mm256_cmpeq_epi16(_mm256_set1_epi16(static_cast<short>(n - 1)),
                           _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    __m256i units =
        _mm256_blendv_epi8(_mm256_maskload_epi32(reinterpret_cast<const int*>(p), pairs),
                           _mm256_set1_epi16(static_cast<short>(p[count - 1])), lastLane);
    std::size_t bytes = 0;
    if (allBelowU0800(units)) {
        bytes = encodeTwoByte16(units, out);
    } else if (VDI_UNLIKELY(hasSurrogates(units, units, units))) {
        if (n % 2 == 0 && pairsIn(units, pairs)) {
            // Pairs only, as emoji text has them: four bytes each. The lanes
            // past the text are written and not counted.
            encodePairs(_mm256_castsi256_si128(units), out);
            encodePairs(_mm256_extracti128_si256(units, 1), out + 16);
            return 2 * count;
        }
        if (more && isHighSurrogate(p[count - 1])) {
            units = _mm256_andnot_si256(lastLane, units);
            --count;
        }
        // The units one on and one back, across the halves.
        const __m256i next =
            _mm256_alignr_epi8(_mm256_permute2x128_si256(units, units, 0x81), units, 2);
        const __m256i previous =
            _mm256_alignr_epi8(units, _mm256_permute2x128_si256(units, units, 0x08), 14);
        bytes = encodeWithPairs16(units, next, previous, out);
    } else if (withoutTwoByte(units, units)) {
        bytes = encodeOneOrThreeByte16(units, out);
    } else {
        bytes = encodeThreeByte8(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(units)), out);
        bytes += encodeThreeByte8(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(units, 1)),
                                  out + bytes);
    }
    return bytes - (paths::kAvx2ShortUnits - count);
}

// A text a code point at a time, over Runs. Not inlined: in the entry, its
// loops cost the groups their registers.
VDI_AVX2 VDI_NOINLINE std::size_t convertBySequence(const char16_t* p, std::size_t count,
                                                    unsigned char* dst,
                                                    std::size_t capacity) noexcept {
    unsigned char* out = dst;
    return encodeUtf16<Kernel::Runs>(p, p + count, out, dst + capacity)
               ? static_cast<std::size_t>(out - dst)
               : 0;
}

// The corrections to three bytes a unit of the group of 32 units at p, in
// lanes: less for ASCII and for units below U+0800, and for pairs where a
// unit is from U+D800 up, as few are outside the surrogates.
VDI_AVX2_INLINE __m256i groupCorrections(const char16_t* p, __m256i first,
                                         __m256i second) noexcept {
    __m256i sum = _mm256_add_epi16(belowThreeBytes(first), belowThreeBytes(second));
    const __m256i fromD800 = _mm256_subs_epu16(_mm256_max_epu16(first, second),
                                               _mm256_set1_epi16(static_cast<short>(0xD7FF)));
    if (_mm256_testz_si256(fromD800, fromD800) == 0) {
        sum = _mm256_add_epi16(sum, _mm256_add_epi16(pairCorrections(first, load256(p + 1)),
                                                     pairCorrections(second, load256(p + 17))));
    }
    return sum;
}

}  // namespace

VDI_AVX2 std::size_t Kernel::utf8Length(const char16_t* p, std::size_t count,
                                        bool& zeroFree) noexcept {
    VDI_ASSERT(count != 0);
    const char16_t* const end = p + count;
    // Three bytes a unit, corrected. Runs of ASCII are counted apart; the
    // lanes gather the other corrections, at most four a group of 32 units,
    // and are added up before they could overflow. The smallest units of
    // every group say whether one is zero; the last unit falls in the rest,
    // which is never empty.
    // Four groups are asked at once whether they are all ASCII; where they
    // are not, each is corrected, ASCII or not: a branch for each group
    // would be missed in text such as French, which has a letter beyond
    // ASCII in about every other one (its measuring 2.6 times as fast).
    std::size_t bytes = 3 * count;
    __m256i least = _mm256_set1_epi16(-1);
    while (end - p > 32) {
        std::size_t ascii = 0;
        __m256i sum = _mm256_setzero_si256();
        int groups = 0;
        for (; groups + 4 <= 8000 && end - p > 128; groups += 4, p += 128) {
            prefetch(p);
            prefetch(p + 32);
            prefetch(p + 64);
            prefetch(p + 96);
            const __m256i a = load256(p);
            const __m256i b = load256(p + 16);
            const __m256i c = load256(p + 32);
            const __m256i d = load256(p + 48);
            const __m256i e = load256(p + 64);
            const __m256i f = load256(p + 80);
            const __m256i g = load256(p + 96);
            const __m256i h = load256(p + 112);
            least = _mm256_min_epu16(
                least,
                _mm256_min_epu16(_mm256_min_epu16(_mm256_min_epu16(a, b), _mm256_min_epu16(c, d)),
                                 _mm256_min_epu16(_mm256_min_epu16(e, f), _mm256_min_epu16(g, h))));
            const __m256i any =
                _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d)),
                                _mm256_or_si256(_mm256_or_si256(e, f), _mm256_or_si256(g, h)));
            if (allAscii(any)) {
                ascii += 128;
                continue;
            }
            sum = _mm256_add_epi16(
                sum, _mm256_add_epi16(_mm256_add_epi16(groupCorrections(p, a, b),
                                                       groupCorrections(p + 32, c, d)),
                                      _mm256_add_epi16(groupCorrections(p + 64, e, f),
                                                       groupCorrections(p + 96, g, h))));
        }
        for (; groups < 8000 && end - p > 32; ++groups, p += 32) {
            prefetch(p);
            const __m256i first = load256(p);
            const __m256i second = load256(p + 16);
            least = _mm256_min_epu16(least, _mm256_min_epu16(first, second));
            sum = _mm256_add_epi16(sum, groupCorrections(p, first, second));
        }
        // Every correction is negative: add them up as 32-bit lanes.
        alignas(32) std::int32_t sums[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums),
                           _mm256_madd_epi16(sum, _mm256_set1_epi16(-1)));
        bytes -= 2 * ascii;
        for (const std::int32_t lane : sums) {
            bytes -= static_cast<std::size_t>(lane);
        }
    }
    const std::size_t rest = static_cast<std::size_t>(end - p);
    const __m256i zeros = _mm256_cmpeq_epi16(least, _mm256_setzero_si256());
    zeroFree = _mm256_testz_si256(zeros, zeros) != 0 && Kernel::Runs::zeroFree(p, rest - 1);
    return bytes - 3 * rest + measureUtf16<Kernel::Runs>(p, end);
}

VDI_AT_PAGE VDI_AVX2 std::size_t Kernel::utf16ToUtf8(const char16_t* p, std::size_t count,
                                                     unsigned char* dst, std::size_t capacity,
                                                     bool& zeroFree) noexcept {
    VDI_ASSERT(count != 0);
    zeroFree = false;  // not looked for
    if (paths::avx2ShortUtf16(count)) {
        return capacity >= kShortOutput ? convertShort(p, count, dst, false)
                                        : convertBySequence(p, count, dst, capacity);
    }
    const char16_t* const end = p + count;
    unsigned char* out = dst;
    unsigned char* const outEnd = dst + capacity;
    convertGroups(p, end, out, outEnd);
    // The last units sixteen at a time as short texts go, while the result
    // has space for the path's stores: the padded copy's loads would wait for
    // its stores. A step that would end on a pair's high half ends before
    // it, as the unit after the step is not in its register.
    while (p != end && static_cast<std::size_t>(outEnd - out) >= kShortOutput) {
        std::size_t n = std::min(static_cast<std::size_t>(end - p), paths::kAvx2ShortUnits);
        out += convertShort(p, n, out, p + n != end);
        p += n;
    }
    // What is left: more than kLongest units only where the result has
    // fewer bytes left than there are units.
    return tail::convertPadded<TailShape>(p, end, out, outEnd, TailLoop{})
               ? static_cast<std::size_t>(out - dst)
               : 0;
}

}  // namespace vdi::utf::avx2
#endif
