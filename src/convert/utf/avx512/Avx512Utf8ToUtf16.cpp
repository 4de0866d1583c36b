// UTF-8 to UTF-16 with AVX-512, in chunks of 64 bytes, each validated in one
// step: by the nibble lookups of Utf8ValidationTables.h, or, without
// four-byte sequences, by a structural check made of comparisons the
// decoding makes anyway. Well-formed text goes at fixed steps, so that no
// chunk waits on the one before: a sequence that a chunk's end cuts is
// counted or decoded with its lead, and its last bytes are judged with the
// next chunk. Other chunks start at a sequence, the bytes before them
// loaded with a mask, as zeros.
//
// Sequences are decoded without tables: every byte is decoded as if it led
// a sequence, and VBMI2's compress keeps the units of the bytes that do
// (after Lemire and Keiser, "Transcoding Unicode characters with AVX-512
// instructions", 2023), in byte lanes, the whole chunk a step: a
// four-byte sequence is two units there, the high surrogate decoded at its
// lead and the low one at its third byte. A chunk that is sixteen of them
// goes in 32-bit lanes at once. In a chunk with faults, the places where the decoding starts anew
// are found with masks (Utf8Chunks.h) and those that begin no whole
// sequence are U+FFFD. The last chunks of the text are loaded with masks
// (convertLastChunks), a text of one chunk so at the entry and one of up
// to two through them alone, before the loops are set up
// (paths::kAvx512ShortBytes, paths::kAvx512MaskedBytes), and what they
// leave goes over a padded copy (vector/PaddedTail.h).
#include "utf/avx512/Avx512.h"

#if defined(VDI_AVX512)
#include "utf/Paths.h"
#include "utf/avx512/Avx512Bytes.h"
#include "utf/vector/Prefetch.h"
#include "utf/vector/Surrogates.h"
#include "utf/vector/Utf8Chunks.h"
#include "utf/vector/Utf8Counting.h"

#define VDI_KERNEL VDI_AVX512
#define VDI_KERNEL_INLINE VDI_AVX512_INLINE
#include "utf/vector/Utf8ToUtf16Steps.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace vdi::utf::avx512 {
namespace {

using chunk::kChunk;
using chunk::kFourByteRun;

// The chunk's bytes moved up by N: zeros in front where the chunk starts at
// a sequence, else the bytes before it.
// Where `inText` marks the chunk's first bytes, the last of a text, only
// those bytes are read.
template <int N>
VDI_AVX512_INLINE __m512i previous(const unsigned char* p, bool atSequenceStart,
                                   std::uint64_t inText) noexcept {
    return _mm512_maskz_loadu_epi8(atSequenceStart ? inText << N : ~std::uint64_t{0}, p - N);
}

// Bit i: byte i of the chunk at p breaks UTF-8, the chunk starting at a
// sequence or judged with the bytes before it. A sequence cut short by the
// chunk's end is not a fault here.
VDI_AVX512_INLINE std::uint64_t faultBits(const unsigned char* p, __m512i input,
                                          bool atSequenceStart = true,
                                          std::uint64_t inText = ~std::uint64_t{0}) noexcept {
    const __m512i found =
        steps::faultBytes(Bytes{input}, Bytes{previous<1>(p, atSequenceStart, inText)},
                          Bytes{previous<2>(p, atSequenceStart, inText)},
                          Bytes{previous<3>(p, atSequenceStart, inText)})
            .v;
    return _mm512_test_epi8_mask(found, found);
}

// Bit i: byte i is `bound` or above.
VDI_AVX512_INLINE std::uint64_t bytesFrom(__m512i input, int bound) noexcept {
    return _mm512_cmpge_epu8_mask(input, _mm512_set1_epi8(static_cast<char>(bound)));
}

// Bit i: byte i is `value`.
VDI_AVX512_INLINE std::uint64_t bytesEqual(__m512i input, int value) noexcept {
    return _mm512_cmpeq_epi8_mask(input, _mm512_set1_epi8(static_cast<char>(value)));
}

// The same as faultBits for a chunk with no byte from F0 up (`starts` from
// sequenceStarts, `threes` its bytes from E0 up), which holds only ASCII,
// leads of two and three bytes and continuation bytes: continuation bytes
// must be exactly the one after each lead and the second after each lead of
// three, and C0 and C1 lead only overlong forms. Where there are leads of
// three, E0 must also be followed by A0 or more (else it is overlong) and
// ED by less (else a surrogate). Some faults are marked a byte early, which
// costs the sequence-at-a-time decoding a byte more and decodes nothing
// differently.
//
// Past the first chunk of a path, `carried` marks the first bytes that must
// continue a sequence of the chunk before, and bit 0 of `afterE0` or
// `afterED` says that chunk ends in that lead; no lead the pair rules of F0
// and F4, or C0 and C1, would judge here may end it.
VDI_AVX512_INLINE std::uint64_t structuralFaultBits(__m512i input, std::uint64_t starts,
                                                    std::uint64_t leads, std::uint64_t threes,
                                                    std::uint64_t carried = 0,
                                                    std::uint64_t afterE0 = 0,
                                                    std::uint64_t afterED = 0) noexcept {
    const std::uint64_t misplaced = ~starts ^ (leads << 1 | threes << 2 | carried);
    const std::uint64_t overlongLeads = leads & ~bytesFrom(input, 0xC2);
    if ((threes | afterE0 | afterED) == 0) {
        return misplaced | overlongLeads;
    }
    const std::uint64_t fromA0 = bytesFrom(input, 0xA0);
    return misplaced | overlongLeads | ((bytesEqual(input, 0xE0) << 1 | afterE0) & ~fromA0) |
           ((bytesEqual(input, 0xED) << 1 | afterED) & fromA0);
}

// Bit i: byte i starts a sequence (it is no continuation byte).
VDI_AVX512_INLINE std::uint64_t sequenceStarts(__m512i input) noexcept {
    return _mm512_cmpge_epi8_mask(input, _mm512_set1_epi8(-0x40));
}

// Bit i: byte i leads a four-byte sequence.
VDI_AVX512_INLINE std::uint64_t fourByteLeads(__m512i input) noexcept {
    return bytesFrom(input, 0xF0);
}

// The chunk's faults, with the structural check for two-byte text. For
// three-byte text it pays only where its comparisons are made anyway, as
// the decoding makes them: that is `withThreeByteCheck`.
template <bool withThreeByteCheck>
VDI_AVX512_INLINE std::uint64_t chunkFaults(const unsigned char* p, __m512i input,
                                            std::uint64_t starts) noexcept {
    const std::uint64_t threes = bytesFrom(input, 0xE0);
    if (threes == 0 || (withThreeByteCheck && fourByteLeads(input) == 0)) {
        return structuralFaultBits(input, starts, bytesFrom(input, 0xC0), threes);
    }
    return faultBits(p, input);
}

VDI_AVX512_INLINE std::size_t popcount(std::uint64_t bits) noexcept {
    return static_cast<std::size_t>(bitCount(bits));
}

// Stores 32 units at out, of which the caller counts only the first few: a
// whole store, cheaper than a masked one; the units past them are written
// over by what follows, as the chunks leave space for.
VDI_AVX512_INLINE void storeUnits(char16_t* out, __m512i units) noexcept {
    _mm512_storeu_si512(out, units);
}

// Code points from U+10000 up, one a 32-bit lane, as their surrogate
// pairs, high unit in the lane's low half.
VDI_AVX512_INLINE __m512i pairOf(__m512i value) noexcept {
    namespace s = surrogates;
    const __m512i high =
        _mm512_add_epi32(_mm512_srli_epi32(value, 10), _mm512_set1_epi32(s::kHighBias));
    const __m512i low = _mm512_or_si512(_mm512_and_si512(value, _mm512_set1_epi32(s::kLowBits)),
                                        _mm512_set1_epi32(s::kLowFirst));
    return _mm512_or_si512(high, _mm512_slli_epi32(low, 16));
}

// Every byte `value`.
VDI_AVX512_INLINE __m512i everyByte(int value) noexcept {
    return _mm512_set1_epi8(static_cast<char>(value));
}

// Where output unit i of 64 takes its low byte (2i: byte i of the compressed
// lows, the permute's first source) and its high byte (2i + 1: byte i of the
// compressed highs, its second source).
constexpr std::array<std::uint8_t, 128> makeInterleave() {
    std::array<std::uint8_t, 128> order{};
    for (std::size_t unit = 0; unit < 64; ++unit) {
        order[2 * unit] = static_cast<std::uint8_t>(unit);
        order[2 * unit + 1] = static_cast<std::uint8_t>(64 + unit);
    }
    return order;
}
alignas(64) constexpr std::array<std::uint8_t, 128> kInterleave = makeInterleave();

// Decodes the sequences that start at the bytes of `keep` in a chunk of 64
// bytes (`b0`; `b1` and `b2` the same moved down by one and two bytes), each
// ending within it; `fours` marks those of them that are four bytes long.
// Writes their units and returns how many. In byte lanes: each lead's unit
// is computed as its low byte and its high byte, the bytes of the real
// leads are compressed, and a permute interleaves them into units. A
// four-byte sequence is two of them: its lead gives the high surrogate
// (from the lead, the second byte and the third's top bits) and its third
// byte the low one (from the third and the fourth, as if it led two), so
// text with a few emoji takes the chunk a step as other text does. Where
// `replacing`, the units of the starts in `replaced` are U+FFFD.
template <bool replacing = false>
VDI_AVX512_INLINE std::size_t decode64(__m512i b0, __m512i b1, __m512i b2, std::uint64_t keep,
                                       char16_t* out, std::uint64_t replaced = 0,
                                       std::uint64_t fours = 0) noexcept {
    // 16-bit shifts serve as byte shifts where the bits that cross into the
    // next byte are masked off, or none cross.
    const __m512i payload = everyByte(0x3F);
    const __m512i lo2 = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, everyByte(0x03)), 6),
                                        _mm512_and_si512(b1, payload));
    const __m512i hi2 = _mm512_and_si512(_mm512_srli_epi16(b0, 2), everyByte(0x07));
    const __m512i lo3 = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b1, everyByte(0x03)), 6),
                                        _mm512_and_si512(b2, payload));
    const __m512i hi3 =
        _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, everyByte(0x0F)), 4),
                        _mm512_and_si512(_mm512_srli_epi16(b1, 2), everyByte(0x0F)));
    const std::uint64_t two = _mm512_cmpge_epu8_mask(b0, everyByte(0xC0));
    const std::uint64_t three = _mm512_cmpge_epu8_mask(b0, everyByte(0xE0));
    __m512i low = _mm512_mask_mov_epi8(_mm512_mask_mov_epi8(b0, two, lo2), three, lo3);
    __m512i high = _mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(two, hi2), three, hi3);
    if (fours != 0) {
        namespace s = surrogates;
        // The code point's plane less one, four bits: the high surrogate
        // is kHighFirst | plane << 6 | the second byte's low four bits << 2 |
        // the third's payload >> 4.
        const __m512i plane = _mm512_sub_epi8(
            _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(b0, everyByte(0x07)), 2),
                            _mm512_and_si512(_mm512_srli_epi16(b1, 4), everyByte(0x03))),
            everyByte(1));
        const __m512i highLow = _mm512_or_si512(
            _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(plane, 6), everyByte(0xC0)),
                            _mm512_slli_epi16(_mm512_and_si512(b1, everyByte(0x0F)), 2)),
            _mm512_and_si512(_mm512_srli_epi16(b2, 4), everyByte(0x03)));
        const __m512i highHigh =
            _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi16(plane, 2), everyByte(0x03)),
                            everyByte(s::kHighFirst >> 8));
        // At the third byte: the low surrogate, kLowFirst | its payload's
        // low four bits << 6 | the fourth byte's payload.
        const std::uint64_t thirds = fours << 2;
        low = _mm512_mask_mov_epi8(_mm512_mask_mov_epi8(low, fours, highLow), thirds, lo2);
        high = _mm512_mask_mov_epi8(
            _mm512_mask_mov_epi8(high, fours, highHigh), thirds,
            _mm512_or_si512(_mm512_and_si512(hi2, everyByte(0x03)), everyByte(s::kLowFirst >> 8)));
        keep |= thirds;
    }
    if constexpr (replacing) {
        low = _mm512_mask_mov_epi8(low, replaced, everyByte(0xFD));
        high = _mm512_mask_mov_epi8(high, replaced, everyByte(0xFF));
    }
    const __m512i lows = _mm512_maskz_compress_epi8(keep, low);
    const __m512i highs = _mm512_maskz_compress_epi8(keep, high);
    const std::size_t count = popcount(keep);
    const __m512i first =
        _mm512_permutex2var_epi8(lows, _mm512_load_si512(kInterleave.data()), highs);
    storeUnits(out, first);
    if (count > 32) {
        const __m512i second =
            _mm512_permutex2var_epi8(lows, _mm512_load_si512(kInterleave.data() + 64), highs);
        storeUnits(out + 32, second);
    }
    return count;
}

// The same for the chunk at p, which reads two bytes past it.
template <bool replacing = false>
VDI_AVX512_INLINE std::size_t decode64(const unsigned char* p, __m512i b0, std::uint64_t keep,
                                       char16_t* out, std::uint64_t replaced = 0,
                                       std::uint64_t fours = 0) noexcept {
    return decode64<replacing>(b0, _mm512_loadu_si512(p + 1), _mm512_loadu_si512(p + 2), keep, out,
                               replaced, fours);
}

// Sixteen four-byte sequences, one a 32-bit lane, into sixteen surrogate
// pairs.
VDI_AVX512_INLINE void decodeFourByteRun(__m512i input, char16_t* out) noexcept {
    // A lane holds lead | second << 8 | third << 16 | last << 24.
    const __m512i value = _mm512_or_si512(
        _mm512_or_si512(_mm512_slli_epi32(_mm512_and_si512(input, _mm512_set1_epi32(0x07)), 18),
                        _mm512_and_si512(_mm512_slli_epi32(input, 4), _mm512_set1_epi32(0x3F000))),
        _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(input, 10), _mm512_set1_epi32(0xFC0)),
                        _mm512_and_si512(_mm512_srli_epi32(input, 24), _mm512_set1_epi32(0x3F))));
    _mm512_storeu_si512(out, pairOf(value));
}

// Decodes the chunk's sequences that start before `limit`, each of which
// ends within it; returns the bytes decoded, which is `limit`.
VDI_AVX512_INLINE std::size_t decodeChunk(const unsigned char* p, __m512i input,
                                          std::uint64_t starts, std::uint64_t fours,
                                          std::size_t limit, char16_t*& out) noexcept {
    const std::uint64_t keep = starts & lowBits(limit);
    // The whole chunk, as emoji text has it (the last of its sequences is
    // four bytes long only if it ends the chunk).
    if (keep == kFourByteRun && limit == kChunk) {
        decodeFourByteRun(input, out);
        out += kChunk / 2;
        return limit;
    }
    out += decode64(p, input, keep, out, 0, fours & keep);
    return limit;
}

// The measuring pass's path for well-formed text: chunks at fixed steps of
// 64 bytes, so that no load waits on the masks of the chunk before, each
// judged by the lookups, which see the bytes before it and so the end of a
// sequence that the chunk before cut; such a sequence is counted with its
// lead. Enters at a sequence start after well-formed bytes; returns at the
// first chunk with a fault, or near the end, moved back to the lead of the
// sequence cut there, whose units it takes back.
VDI_AVX512_INLINE std::size_t measureWellFormed(const unsigned char*& p,
                                                const unsigned char* end) noexcept {
    std::size_t units = 0;
    const unsigned char* const entry = p;
    for (; static_cast<std::size_t>(end - p) >= kChunk; p += kChunk) {
        prefetch(p);
        const __m512i input = _mm512_loadu_si512(p);
        // ASCII after an ASCII byte: no sequence wants more. Then two
        // chunks a step while both are ASCII, as English text mostly is.
        if (_mm512_movepi8_mask(input) == 0 && p[-1] < 0x80) {
            units += kChunk;
            for (; static_cast<std::size_t>(end - p) >= 3 * kChunk; p += 2 * kChunk) {
                prefetch(p + kChunk);
                const __m512i both = _mm512_or_si512(_mm512_loadu_si512(p + kChunk),
                                                     _mm512_loadu_si512(p + 2 * kChunk));
                if (_mm512_movepi8_mask(both) != 0) {
                    break;
                }
                units += 2 * kChunk;
            }
            continue;
        }
        if (faultBits(p, input, false) != 0) {
            break;
        }
        units += popcount(sequenceStarts(input)) + popcount(fourByteLeads(input));
    }
    if (p != entry) {
        units -= chunk::backToCutLead(p);
    }
    return units;
}

// A chunk writes at most a unit a byte, and a stretch of faults that a cut
// sequence ends three bytes past it; its whole stores extend to up to two
// chunks' units. Where less output space is left, the last bytes go over
// the padded tail, which writes nothing past the result's end.
constexpr std::size_t kOutputSpace = 2 * kChunk + 4;

// An ASCII chunk's 64 units.
VDI_AVX512_INLINE void widenChunk(__m512i input, char16_t* out) noexcept {
    _mm512_storeu_si512(out, _mm512_cvtepu8_epi16(_mm512_castsi512_si256(input)));
    _mm512_storeu_si512(out + 32, _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(input, 1)));
}

// The converting pass's fast path: chunks with output space for their widest
// stores, no fault and no four-byte sequence, in byte lanes, at fixed steps
// of 64 bytes as in measureWellFormed. A sequence that a chunk's end cuts is
// decoded with its lead and judged with the next chunk, whose structural
// check is told which bytes must continue it and whether E0 or ED leads
// it. Returns at the first chunk it does not take, or near either end,
// moved back to the lead of the sequence cut there, without its unit.
VDI_AVX512_INLINE void convertWellFormed(const unsigned char*& p, const unsigned char* end,
                                         char16_t*& out, char16_t* outEnd) noexcept {
    // What the chunk before left: bit i, byte i must continue the sequence
    // its end cut; that sequence's lead is `back` bytes back; bit 0 of the
    // last two, it is E0 or ED.
    std::uint64_t carried = 0;
    std::size_t back = 0;
    std::uint64_t afterE0 = 0;
    std::uint64_t afterED = 0;
    while (static_cast<std::size_t>(end - p) >= kChunk + 3 &&
           static_cast<std::size_t>(outEnd - out) >= kOutputSpace) {
        prefetch(p, out);
        const __m512i input = _mm512_loadu_si512(p);
        const std::uint64_t nonAscii = _mm512_movepi8_mask(input);
        if ((nonAscii | carried) == 0) {
            widenChunk(input, out);
            p += kChunk;
            out += kChunk;
            continue;
        }
        if (nonAscii == 0) {
            break;  // the sequence cut before it wants more
        }
        const std::uint64_t starts = sequenceStarts(input);
        const std::uint64_t leads = bytesFrom(input, 0xC0);
        const std::uint64_t threes = bytesFrom(input, 0xE0);
        if ((structuralFaultBits(input, starts, leads, threes, carried, afterE0, afterED) |
             fourByteLeads(input)) != 0) {
            break;
        }
        out += decode64(p, input, starts, out);
        carried = leads >> 63 | threes >> 62;
        back = (leads >> 63) != 0 ? 1 : (threes >> 62 & 1) != 0 ? 2 : 0;
        const unsigned last = p[kChunk - 1];
        afterE0 = last == 0xE0 ? 1 : 0;
        afterED = last == 0xED ? 1 : 0;
        p += kChunk;
    }
    if (carried != 0) {
        p -= back;
        out -= 1;
    }
}

// The chunk at p of the last bytes of a text, where it is well-formed and
// the result has space for a chunk's stores (kChunk units): loaded with
// masks, the lanes past the end zeros, which start no sequence and whose
// units are not kept. A sequence that the chunk's end cuts, where the text
// goes on, is left to the next chunk; at the text's end it is a fault.
// Returns false, with nothing written, where it does not take the chunk.
VDI_AVX512_INLINE bool convertMaskedChunk(const unsigned char*& p, const unsigned char* end,
                                          char16_t*& out) noexcept {
    constexpr std::uint64_t kLane63 = std::uint64_t{1} << 63;
    const auto rest = static_cast<std::size_t>(end - p);
    const std::size_t lanes = std::min(rest, kChunk);
    const std::uint64_t inText = lowBits(lanes);
    const __m512i input = _mm512_maskz_loadu_epi8(inText, p);
    if (_mm512_movepi8_mask(input) == 0) {
        widenChunk(input, out);  // ASCII, which no sequence before wants
        p += lanes;
        out += lanes;
        return true;
    }
    const std::uint64_t starts = sequenceStarts(input);
    const std::uint64_t leads = bytesFrom(input, 0xC0);
    const std::uint64_t threes = bytesFrom(input, 0xE0);
    const std::uint64_t fours = fourByteLeads(input);
    const std::uint64_t cut = (leads & kLane63) | (threes & kLane63 >> 1) | (fours & kLane63 >> 2);
    const std::uint64_t faults = fours == 0 ? structuralFaultBits(input, starts, leads, threes)
                                            : faultBits(p, input, true, inText);
    if (faults != 0 || (cut != 0 && rest <= kChunk)) {
        return false;
    }
    const std::size_t taken = cut != 0 ? static_cast<std::size_t>(lowestBit(cut)) : lanes;
    const std::uint64_t keep = starts & lowBits(taken);
    const __m512i b1 = _mm512_maskz_loadu_epi8(inText >> 1, p + 1);
    const __m512i b2 = _mm512_maskz_loadu_epi8(inText >> 2, p + 2);
    out += decode64(input, b1, b2, keep, out, 0, fours & keep);
    p += taken;
    return true;
}

// The last bytes of a text, a chunk at a time while convertMaskedChunk
// takes them and the result has space for a chunk's stores. Returns at the
// first chunk it does not take, with p at it.
VDI_AVX512_INLINE void convertLastChunks(const unsigned char*& p, const unsigned char* end,
                                         char16_t*& out, const char16_t* outEnd) noexcept {
    while (p != end && static_cast<std::size_t>(outEnd - out) >= kChunk &&
           convertMaskedChunk(p, end, out)) {
    }
}

// A table by high nibble spread over the 64 values of a byte's top six
// bits, which VBMI's byte permute takes as its index and ignores the rest:
// the bytes need only a shift to look up.
constexpr std::array<std::uint8_t, 64> byTopSixBits(const std::uint8_t (&byNibble)[16]) {
    std::array<std::uint8_t, 64> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = byNibble[i >> 2];
    }
    return entries;
}
alignas(64) constexpr std::array<std::uint8_t, 64> kUnitsByTopSix = byTopSixBits(counting::kUnits);
alignas(64) constexpr std::array<std::uint8_t, 64> kTallyByTopSix = byTopSixBits(counting::kTally);

// Each byte's top six bits in its low six (16-bit shifts move the bits of
// the byte above into the top two, which the permute ignores).
VDI_AVX512_INLINE __m512i topSixBits(__m512i bytes) noexcept {
    return _mm512_srli_epi16(bytes, 2);
}

// The sum of the 64 bytes.
VDI_AVX512_INLINE std::size_t sumOfBytes(__m512i bytes) noexcept {
    const __m512i eights = _mm512_sad_epu8(bytes, _mm512_setzero_si512());
    const __m256i quads =
        _mm256_add_epi64(_mm512_castsi512_si256(eights), _mm512_extracti64x4_epi64(eights, 1));
    const __m128i pairs =
        _mm_add_epi64(_mm256_castsi256_si128(quads), _mm256_extracti128_si256(quads, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(pairs) + _mm_extract_epi64(pairs, 1));
}

// A chunk in one register, as Utf8ToUtf16Steps.h takes it.
struct Chunk {
    __m512i bytes;

    VDI_AVX512_INLINE static Chunk load(const unsigned char* p) noexcept {
        return {_mm512_loadu_si512(p)};
    }
    VDI_AVX512_INLINE bool isAscii() const noexcept { return _mm512_movepi8_mask(bytes) == 0; }
    VDI_AVX512_INLINE std::uint64_t from(int bound) const noexcept {
        return bytesFrom(bytes, bound);
    }
    VDI_AVX512_INLINE std::uint64_t equal(int value) const noexcept {
        return bytesEqual(bytes, value);
    }
    VDI_AVX512_INLINE std::uint64_t sequenceStarts() const noexcept {
        return avx512::sequenceStarts(bytes);
    }
    VDI_AVX512_INLINE std::uint64_t fourByteLeads() const noexcept {
        return avx512::fourByteLeads(bytes);
    }
    VDI_AVX512_INLINE void widen(const unsigned char*, char16_t* out) const noexcept {
        widenChunk(bytes, out);
    }
};

// The counting pass's lookups: two byte permutes a byte, two chunks a
// step, the last bytes loaded with masks.
struct Counter {
    static constexpr std::size_t kStep = 2 * kChunk;
    __m512i unitsTable;
    __m512i tallyTable;

    VDI_AVX512_INLINE static Counter make() noexcept {
        return {_mm512_load_si512(kUnitsByTopSix.data()), _mm512_load_si512(kTallyByTopSix.data())};
    }
    VDI_AVX512_INLINE static Bytes index(const unsigned char* p) noexcept {
        return {topSixBits(_mm512_loadu_si512(p))};
    }
    VDI_AVX512_INLINE Bytes unitsOf(Bytes index) const noexcept {
        return {_mm512_permutexvar_epi8(index.v, unitsTable)};
    }
    VDI_AVX512_INLINE Bytes tallyOf(Bytes index) const noexcept {
        return {_mm512_permutexvar_epi8(index.v, tallyTable)};
    }
    VDI_AVX512_INLINE static std::size_t sum(__m512i lanes) noexcept { return sumOfBytes(lanes); }
    // The last bytes, fewer than kStep, loaded with masks; the lanes past
    // them look up nothing.
    VDI_AVX512_INLINE void countLast(counting::Count& count, const unsigned char* p,
                                     std::size_t left) const noexcept {
        const std::uint64_t firstLanes = lowBits(left);
        const std::uint64_t secondLanes = lowBits(left - std::min(left, kChunk));
        const __m512i first = topSixBits(_mm512_maskz_loadu_epi8(firstLanes, p));
        const __m512i second = topSixBits(_mm512_maskz_loadu_epi8(secondLanes, p + kChunk));
        count.units += sumOfBytes(
            _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(firstLanes, first, unitsTable),
                            _mm512_maskz_permutexvar_epi8(secondLanes, second, unitsTable)));
        count.biasedTally += sumOfBytes(
            _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(firstLanes, first, tallyTable),
                            _mm512_maskz_permutexvar_epi8(secondLanes, second, tallyTable)));
        count.bytes += left;
    }
};

// What Utf8ToUtf16Steps.h takes of this kernel (Utf8KernelContract.h).
struct Steps {
    using Bytes = avx512::Bytes;
    using Chunk = avx512::Chunk;
    using Counter = avx512::Counter;
    static constexpr std::size_t kReadPast = 3;
    static constexpr std::size_t kOutputSpace = avx512::kOutputSpace;

    template <bool converting>
    VDI_AVX512_INLINE static std::uint64_t faults(const unsigned char* p,
                                                  const Chunk& chunk) noexcept {
        return chunkFaults<converting>(p, chunk.bytes, chunk.sequenceStarts());
    }
    VDI_AVX512_INLINE static std::size_t decodeChunk(const unsigned char* p, const Chunk& chunk,
                                                     std::uint64_t starts, std::uint64_t fours,
                                                     std::size_t limit, char16_t*& out) noexcept {
        return avx512::decodeChunk(p, chunk.bytes, starts, fours, limit, out);
    }
    VDI_AVX512_INLINE static std::size_t decodeReplacing(const unsigned char* p, const Chunk& chunk,
                                                         std::uint64_t keep, std::uint64_t replaced,
                                                         std::size_t, char16_t* out) noexcept {
        return decode64<true>(p, chunk.bytes, keep, out, replaced);
    }
    VDI_AVX512_INLINE static std::size_t measureFaultyChunk(const unsigned char*& p,
                                                            const Chunk& chunk) noexcept {
        return steps::restartUnits(p, chunk);
    }
    VDI_AVX512_INLINE static std::size_t measureWellFormed(const unsigned char*& p,
                                                           const unsigned char* end) noexcept {
        return avx512::measureWellFormed(p, end);
    }
    // The converting loop: the path for well-formed text, and where it
    // stops a chunk a step, while the text and the result have space for a
    // chunk's whole loads and stores. The path is not tried right after a
    // chunk with four-byte sequences, as the next one likely has them too;
    // faults come alone more often than not.
    VDI_AVX512_INLINE static void convertChunks(const unsigned char*& p, const unsigned char* end,
                                                char16_t*& out, char16_t* outEnd) noexcept {
        bool fast = true;
        while (static_cast<std::size_t>(end - p) >= kChunk + kReadPast &&
               static_cast<std::size_t>(outEnd - out) >= kOutputSpace) {
            if (fast) {
                convertWellFormed(p, end, out, outEnd);
                if (static_cast<std::size_t>(end - p) < kChunk + kReadPast ||
                    static_cast<std::size_t>(outEnd - out) < kOutputSpace) {
                    break;
                }
            }
            prefetch(p, out);
            const Chunk chunk = Chunk::load(p);
            if (chunk.isAscii()) {
                chunk.widen(p, out);
                p += kChunk;
                out += kChunk;
                fast = true;
                continue;
            }
            fast = chunk.fourByteLeads() == 0;
            steps::convertChunk<Steps>(p, end, out, outEnd, chunk);
        }
    }
};
static_assert(steps::meetsContract<Steps>());

// The text [p, end) from a sequence start after well-formed bytes, out the
// next unit of the result dst[0..outEnd): the chunks, the last ones loaded
// with masks, and what they leave (faults, or output space running short)
// over a padded copy. Returns the units of the whole result, or 0. Not
// inlined, so that a short text takes none of its setup: the padded copy's
// frame, the loops' constants and the registers they save.
VDI_AT_PAGE VDI_AVX512 VDI_NOINLINE std::size_t convertChunksAndTail(const unsigned char* p,
                                                                     const unsigned char* end,
                                                                     char16_t* dst, char16_t* out,
                                                                     char16_t* outEnd) noexcept {
    Steps::convertChunks(p, end, out, outEnd);
    convertLastChunks(p, end, out, outEnd);
    return steps::convertTail<Steps>(p, end, out, dst, outEnd);
}

// A text of up to paths::kAvx512MaskedBytes and a byte, as a text of two
// chunks and its terminator is: its chunks loaded with masks, as a longer
// text's last chunks are, without the converting loops' setup; what they
// do not take goes through the chunks from there.
VDI_AVX512 VDI_NOINLINE std::size_t convertMaskedChunks(const unsigned char* p, std::size_t size,
                                                        char16_t* dst,
                                                        std::size_t capacity) noexcept {
    const unsigned char* const end = p + size;
    char16_t* out = dst;
    char16_t* const outEnd = dst + capacity;
    convertLastChunks(p, end, out, outEnd);
    return p == end ? static_cast<std::size_t>(out - dst)
                    : convertChunksAndTail(p, end, dst, out, outEnd);
}

}  // namespace

VDI_AVX512 std::size_t Kernel::utf16Length(const unsigned char* p, std::size_t size) noexcept {
    VDI_ASSERT(size != 0);
    return steps::utf16Length<Steps, Runs>(p, size);
}

VDI_AVX512 counting::Count Kernel::utf16Count(const unsigned char* p, std::size_t size) noexcept {
    VDI_ASSERT(size != 0);
    return steps::utf16Count<Steps>(p, size);
}

static_assert(paths::kAvx512ShortBytes == kChunk, "a short text is loaded as one chunk");
static_assert(paths::kAvx512MaskedBytes % kChunk == 0, "the masked chunks take whole chunks");

// A text of up to a chunk, as names and titles are, or of a chunk and one
// ASCII byte after it, as a text of a chunk and its terminator is (that
// byte ends whatever sequence comes before it, and is its own unit), where
// the chunk is well-formed and the result has space for its stores and the
// byte: in its registers. A text of up to paths::kAvx512MaskedBytes through
// its masked chunks; any other through the chunks.
VDI_AT_PAGE VDI_AVX512 std::size_t Kernel::utf8ToUtf16(const unsigned char* p, std::size_t size,
                                                       char16_t* dst,
                                                       std::size_t capacity) noexcept {
    VDI_ASSERT(size != 0);
    if (!paths::avx512ShortUtf8(size) || capacity <= kChunk) {
        return paths::avx512MaskedUtf8(size)
                   ? convertMaskedChunks(p, size, dst, capacity)
                   : convertChunksAndTail(p, p + size, dst, dst, dst + capacity);
    }
    const unsigned char* q = p;
    char16_t* out = dst;
    if (size <= kChunk) {
        if (convertMaskedChunk(q, p + size, out)) {
            return static_cast<std::size_t>(out - dst);
        }
    } else if (p[kChunk] < 0x80 && convertMaskedChunk(q, p + kChunk, out)) {
        *out = p[kChunk];
        return static_cast<std::size_t>(out - dst) + 1;
    }
    return convertChunksAndTail(p, p + size, dst, dst, dst + capacity);
}

}  // namespace vdi::utf::avx512
#endif
