// UTF-8 to UTF-16 with AVX2. The text goes in chunks of 64 bytes, each
// validated as a whole; the measuring pass takes well-formed text at fixed
// steps, a sequence that a chunk's end cuts counted with its lead and judged
// with the next chunk, and other chunks start at a sequence. Well-formed
// bytes are measured by counting bits and decoded sixteen bytes at a time,
// or 48 at a time where they are all three-byte sequences, as in Chinese and
// Japanese: every byte is decoded as if it led a sequence and a shuffle
// keeps the units of those that do. A four-byte sequence is two units
// there, the high surrogate decoded at its lead and the low one at its
// third byte; a chunk that is sixteen of them goes at once. In a chunk with
// faults, the places where the decoding starts anew are found with masks
// (Utf8Chunks.h); only the faults of chunks with four-byte sequences go a
// sequence at a time.
//
// Validation follows Keiser and Lemire's nibble lookups
// (Utf8ValidationTables.h).
#include "utf/avx2/Avx2.h"

#if defined(VDI_AVX2)
#include "utf/Paths.h"
#include "utf/avx2/Avx2Bytes.h"
#include "utf/avx2/Avx2DecodeTables.h"
#include "utf/vector/Surrogates.h"
#include "utf/vector/Utf8Counting.h"

#define VDI_KERNEL VDI_AVX2
#define VDI_KERNEL_INLINE VDI_AVX2_INLINE
#include "utf/vector/Utf8ToUtf16Steps.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vdi::utf::avx2 {
namespace {

using chunk::kChunk;
using chunk::kFourByteRun;

// The bytes of `input` moved up by N, with the last N of `before` in front.
template <int N>
VDI_AVX2_INLINE __m256i previous(__m256i input, __m256i before) noexcept {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(before, input, 0x21), 16 - N);
}

// Nonzero bytes where `input`, following `before`, breaks UTF-8: the nibble
// lookups of Utf8ValidationTables.h. A chunk that starts at a sequence takes
// zeros as `before`. A sequence cut short by the end of `input` is not a
// fault here.
VDI_AVX2_INLINE __m256i faults(__m256i input, __m256i before) noexcept {
    return steps::faultBytes(Bytes{input}, Bytes{previous<1>(input, before)},
                             Bytes{previous<2>(input, before)}, Bytes{previous<3>(input, before)})
        .v;
}

// Bit i: the top bit of byte i of the 64 in the two registers.
VDI_AVX2_INLINE std::uint64_t topBits(__m256i low, __m256i high) noexcept {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// A chunk in two registers, as Utf8ToUtf16Steps.h takes it. AVX2 compares
// bytes as signed: a byte is `bound` (from 0x81) or above where it is
// greater than bound - 1 and not ASCII.
struct Chunk {
    __m256i low;
    __m256i high;

    VDI_AVX2_INLINE static Chunk load(const unsigned char* p) noexcept {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))};
    }
    VDI_AVX2_INLINE bool isAscii() const noexcept {
        return _mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0;
    }
    VDI_AVX2_INLINE std::uint64_t from(int bound) const noexcept {
        const std::uint64_t nonAscii = topBits(low, high);
        if (bound == 0x80) {
            return nonAscii;
        }
        const __m256i below = _mm256_set1_epi8(static_cast<char>(bound - 1));
        return topBits(_mm256_cmpgt_epi8(low, below), _mm256_cmpgt_epi8(high, below)) & nonAscii;
    }
    VDI_AVX2_INLINE std::uint64_t equal(int value) const noexcept {
        const __m256i byte = _mm256_set1_epi8(static_cast<char>(value));
        return topBits(_mm256_cmpeq_epi8(low, byte), _mm256_cmpeq_epi8(high, byte));
    }
    VDI_AVX2_INLINE std::uint64_t sequenceStarts() const noexcept {
        const __m256i lowestLead = _mm256_set1_epi8(-0x40);  // continuations are 0x80..0xBF
        return ~topBits(_mm256_cmpgt_epi8(lowestLead, low), _mm256_cmpgt_epi8(lowestLead, high));
    }
    VDI_AVX2_INLINE std::uint64_t fourByteLeads() const noexcept {
        const __m256i lowest = _mm256_set1_epi8(static_cast<char>(0xF0));
        return topBits(_mm256_cmpeq_epi8(_mm256_max_epu8(low, lowest), low),
                       _mm256_cmpeq_epi8(_mm256_max_epu8(high, lowest), high));
    }
    // Widened from memory: a load of sixteen bytes a store.
    VDI_AVX2_INLINE void widen(const unsigned char* p, char16_t* out) const noexcept {
        for (std::size_t i = 0; i < kChunk; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_cvtepu8_epi16(bytes));
        }
    }
};

// Bit i: a fault shows at byte i. Zero for a well-formed chunk.
VDI_AVX2_INLINE std::uint64_t faultBits(const Chunk& chunk) noexcept {
    const __m256i low = faults(chunk.low, _mm256_setzero_si256());
    const __m256i high = faults(chunk.high, chunk.low);
    const __m256i found = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(found, found) != 0) {
        return 0;
    }
    const __m256i zero = _mm256_setzero_si256();
    return ~topBits(_mm256_cmpeq_epi8(low, zero), _mm256_cmpeq_epi8(high, zero));
}

// Four three-byte sequences a 128-bit lane, laid out [last, middle, lead, 0].
VDI_AVX2_INLINE __m256i threeByteValues(__m256i lanes) noexcept {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(lanes, _mm256_set1_epi32(0x3F)),
                        _mm256_srli_epi32(_mm256_and_si256(lanes, _mm256_set1_epi32(0x3F00)), 2)),
        _mm256_srli_epi32(_mm256_and_si256(lanes, _mm256_set1_epi32(0x0F0000)), 4));
}

// The twelve-byte windows at p and p + 12, one a 128-bit lane, as lanes of
// [last, middle, lead, 0].
VDI_AVX2_INLINE __m256i threeByteLanes(const unsigned char* p) noexcept {
    const __m256i gather = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2,
                                            1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i windows = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
    return _mm256_shuffle_epi8(windows, gather);
}

// Decodes 48 bytes of three-byte sequences into sixteen units.
VDI_AVX2_INLINE void decodeThreeByteRun(const unsigned char* p, char16_t* out) noexcept {
    const __m256i first = threeByteValues(threeByteLanes(p));
    const __m256i second = threeByteValues(threeByteLanes(p + 24));
    // The pack interleaves the two registers' 128-bit lanes; put them back.
    const __m256i units = _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), units);
}

// Eight four-byte sequences at p, one a 32-bit lane, into eight surrogate
// pairs.
VDI_AVX2_INLINE void decodeFourByteRun(const unsigned char* p, char16_t* out) noexcept {
    // A lane holds lead | second << 8 | third << 16 | last << 24.
    const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i value = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(input, _mm256_set1_epi32(0x07)), 18),
                        _mm256_and_si256(_mm256_slli_epi32(input, 4), _mm256_set1_epi32(0x3F000))),
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(input, 10), _mm256_set1_epi32(0xFC0)),
                        _mm256_and_si256(_mm256_srli_epi32(input, 24), _mm256_set1_epi32(0x3F))));
    namespace s = surrogates;
    const __m256i high =
        _mm256_add_epi32(_mm256_srli_epi32(value, 10), _mm256_set1_epi32(s::kHighBias));
    const __m256i low = _mm256_or_si256(_mm256_and_si256(value, _mm256_set1_epi32(s::kLowBits)),
                                        _mm256_set1_epi32(s::kLowFirst));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(high, _mm256_slli_epi32(low, 16)));
}

// Bit i: byte i starts one of sixteen three-byte sequences, and byte 48
// starts the next.
constexpr std::uint64_t kThreeByteRun = 0x1249249249249;
constexpr std::uint64_t kThreeByteRunBits = (std::uint64_t{1} << 49) - 1;

// Sixteen bytes as 16-bit lanes.
VDI_AVX2_INLINE __m256i widened(__m128i bytes) noexcept {
    return _mm256_cvtepu8_epi16(bytes);
}

// Sixteen bytes from p.
VDI_AVX2_INLINE __m128i bytesAt(const unsigned char* p) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Lane i: all ones where bit i of `bits` is set.
VDI_AVX2_INLINE __m256i lanesOf(unsigned bits) noexcept {
    const __m256i lane = _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096,
                                           8192, 16384, -32768);
    return _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_set1_epi16(static_cast<short>(bits)), lane),
                              lane);
}

// Decodes sixteen bytes, given with the sixteen from the next byte and from
// the one after it (`next`, `after`). Each byte becomes the code unit its
// sequence would have if it were the lead; the units of leads and ASCII
// bytes are kept (bit i of `keep`: byte i is one). A four-byte sequence is
// two units: its lead (bit i of `fours`) gives the high surrogate, from
// the lead, the second byte and the third's top bits, and its third byte
// (bit i of `thirds`, which the lead of the block before may mark) the low
// one, from the third and the fourth, as if it led two. A sequence may run
// two bytes past the sixteen, or three with four bytes. Writes up to
// sixteen units and returns how many count.
// Where `replacing`, the units of the bytes in `replaced` are U+FFFD.
template <bool replacing = false>
VDI_AVX2_INLINE std::size_t decodeBlock(__m128i bytes, __m128i next, __m128i after, unsigned keep,
                                        char16_t* out, unsigned replaced = 0, unsigned fours = 0,
                                        unsigned thirds = 0) noexcept {
    const __m256i lead = widened(bytes);
    const __m256i payload = _mm256_set1_epi16(0x3F);
    const __m256i second = _mm256_and_si256(widened(next), payload);
    const __m256i third = _mm256_and_si256(widened(after), payload);
    const __m256i two = _mm256_or_si256(
        _mm256_slli_epi16(_mm256_and_si256(lead, _mm256_set1_epi16(0x1F)), 6), second);
    // A lead's four low bits shift to the top; the 16-bit lane drops the rest.
    const __m256i three = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(lead, 12), _mm256_slli_epi16(second, 6)), third);
    __m256i units = _mm256_blendv_epi8(
        _mm256_blendv_epi8(lead, two, _mm256_cmpgt_epi16(lead, _mm256_set1_epi16(0xBF))), three,
        _mm256_cmpgt_epi16(lead, _mm256_set1_epi16(0xDF)));
    if ((fours | thirds) != 0) {
        namespace s = surrogates;
        // The code point's bits from the eleventh up, plus kHighBias.
        const __m256i high = _mm256_add_epi16(
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(
                                                _mm256_and_si256(lead, _mm256_set1_epi16(0x07)), 8),
                                            _mm256_slli_epi16(second, 2)),
                            _mm256_srli_epi16(third, 4)),
            _mm256_set1_epi16(static_cast<short>(s::kHighBias)));
        const __m256i low = _mm256_or_si256(
            _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(lead, _mm256_set1_epi16(0x0F)), 6),
                            second),
            _mm256_set1_epi16(static_cast<short>(s::kLowFirst)));
        units = _mm256_blendv_epi8(_mm256_blendv_epi8(units, high, lanesOf(fours)), low,
                                   lanesOf(thirds));
        keep |= thirds;
    }
    if constexpr (replacing) {
        units = _mm256_blendv_epi8(units, _mm256_set1_epi16(static_cast<short>(0xFFFD)),
                                   lanesOf(replaced));
    }
    const __m256i shuffle = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(
            reinterpret_cast<const __m128i*>(tables::kUnitKeeps.shuffles[keep & 0xFF].data()))),
        _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(tables::kUnitKeeps.shuffles[keep >> 8].data())),
        1);
    const __m256i kept = _mm256_shuffle_epi8(units, shuffle);
    // The counts from the mask rather than the table: the stores' addresses
    // then wait on less.
    const auto first = static_cast<std::size_t>(bitCount32(keep & 0xFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(kept));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + first), _mm256_extracti128_si256(kept, 1));
    return static_cast<std::size_t>(bitCount32(keep));
}

// The same, of the sixteen bytes at p (and the two after them).
template <bool replacing = false>
VDI_AVX2_INLINE std::size_t decodeBlock(const unsigned char* p, unsigned keep, char16_t* out,
                                        unsigned replaced = 0, unsigned fours = 0,
                                        unsigned thirds = 0) noexcept {
    return decodeBlock<replacing>(bytesAt(p), bytesAt(p + 1), bytesAt(p + 2), keep, out, replaced,
                                  fours, thirds);
}

// The 16 bits of `bits` from bit `offset` on.
VDI_AVX2_INLINE unsigned blockBits(std::uint64_t bits, std::size_t offset) noexcept {
    return static_cast<unsigned>(bits >> offset) & 0xFFFF;
}

// The blocks of a chunk with four-byte sequences (`fours`, among the
// starts in `keep`, all before `limit`); returns the units. Not inlined: in
// the converting loop its steps cost texts without such sequences 2 to 4%
// of their speed.
VDI_AVX2 VDI_NOINLINE std::size_t decodeWithFours(const unsigned char* p, std::uint64_t keep,
                                                  std::uint64_t fours, std::size_t limit,
                                                  char16_t* out) noexcept {
    char16_t* const first = out;
    const std::uint64_t thirds = fours << 2;
    for (std::size_t offset = 0; offset < limit; offset += 16) {
        out += decodeBlock(p + offset, blockBits(keep, offset), out, 0, blockBits(fours, offset),
                           blockBits(thirds, offset));
    }
    return static_cast<std::size_t>(out - first);
}

// Decodes the chunk's sequences that start before `limit`, where each of
// them ends too (`limit` is at most 64); returns the bytes decoded, which
// is `limit`. In blocks of sixteen bytes that may read two bytes past the
// chunk.
VDI_AVX2_INLINE std::size_t decodeChunk(const unsigned char* p, std::uint64_t starts,
                                        std::uint64_t fourByteLeads, std::size_t limit,
                                        char16_t*& out) noexcept {
    const std::uint64_t keep = starts & lowBits(limit);
    const std::uint64_t fours = fourByteLeads & keep;
    if (fours != 0) {
        // The whole chunk, as emoji text has it (the last of its sequences
        // is four bytes long only if it ends the chunk). Laid out as the
        // rare case, which kept the other texts' path as fast as before.
        if (VDI_UNLIKELY(keep == kFourByteRun && limit == kChunk)) {
            decodeFourByteRun(p, out);
            decodeFourByteRun(p + 32, out + 16);
            out += kChunk / 2;
            return limit;
        }
        out += decodeWithFours(p, keep, fours, limit, out);
        return limit;
    }
    std::size_t offset = 0;
    if ((keep & kThreeByteRunBits) == kThreeByteRun) {
        decodeThreeByteRun(p, out);
        offset = 48;
        out += 16;
    }
    for (; offset < limit; offset += 16) {
        out += decodeBlock(p + offset, static_cast<unsigned>(keep >> offset) & 0xFFFF, out);
    }
    return limit;
}

// Whether a chunk is well-formed, judged with the 32 bytes before it:
// `before` is zeros for a chunk at a sequence start, else the bytes of the
// chunk before, so that a sequence that chunk's end cut is judged here.
VDI_AVX2_INLINE bool wellFormedAfter(const Chunk& chunk, __m256i before) noexcept {
    const __m256i found = _mm256_or_si256(faults(chunk.low, before), faults(chunk.high, chunk.low));
    return _mm256_testz_si256(found, found) != 0;
}

// Whether no byte of the chunk is E0 or above.
VDI_AVX2_INLINE bool belowE0(const Chunk& chunk) noexcept {
    const __m256i above = _mm256_set1_epi8(static_cast<char>(0xDF));
    const __m256i from =
        _mm256_or_si256(_mm256_subs_epu8(chunk.low, above), _mm256_subs_epu8(chunk.high, above));
    return _mm256_testz_si256(from, from) != 0;
}

// Whether no byte of `bytes` from byte `first` on is E0 or above (no
// sequence of three or four bytes that the end of `bytes` cuts).
VDI_AVX2_INLINE bool belowE0(__m256i bytes, int first) noexcept {
    const __m256i from = _mm256_subs_epu8(bytes, _mm256_set1_epi8(static_cast<char>(0xDF)));
    const auto zero = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(from, _mm256_setzero_si256())));
    return (~zero >> first) == 0;
}

// Whether a byte of the chunk is C0 or C1, which lead only overlong forms.
VDI_AVX2_INLINE bool hasC0OrC1(const Chunk& chunk) noexcept {
    const __m256i mask = _mm256_set1_epi8(static_cast<char>(0xFE));
    const __m256i c0 = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i found =
        _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_and_si256(chunk.low, mask), c0),
                        _mm256_cmpeq_epi8(_mm256_and_si256(chunk.high, mask), c0));
    return _mm256_testz_si256(found, found) == 0;
}

// The measuring pass's path for well-formed text: chunks at fixed steps of
// 64 bytes, so that no load waits on the chunk before. A sequence that a
// chunk's end cuts is counted with its lead and judged with the next chunk,
// which the lookups judge with the bytes before it. Enters at a sequence
// start; returns at the first chunk with a fault, or near the end, moved
// back to the lead of the sequence cut there, whose units it takes back.
VDI_AVX2_INLINE std::size_t measureWellFormed(const unsigned char*& p,
                                              const unsigned char* end) noexcept {
    std::size_t units = 0;
    __m256i before = _mm256_setzero_si256();
    const unsigned char* const entry = p;
    for (; static_cast<std::size_t>(end - p) >= kChunk; p += kChunk) {
        prefetch(p);
        const Chunk chunk = Chunk::load(p);
        // ASCII after an ASCII byte: no sequence wants more.
        if (chunk.isAscii() && _mm256_movemask_epi8(before) >= 0) {
            units += kChunk;
            before = chunk.high;
            continue;
        }
        // Text of one and two bytes after such text, as Cyrillic or Greek
        // is: the structural check, a few comparisons where the lookups take
        // many. Each continuation byte must follow a lead, each lead a
        // continuation byte, and no lead may be C0 or C1. The chunk before
        // may end in a lead of two bytes, which this chunk continues; one of
        // C0 or C1 there, which the lookups leave to the byte after it, does
        // not count as a lead, so that its continuation is a fault here.
        if (belowE0(chunk) && belowE0(before, 29)) {
            const std::uint64_t starts = chunk.sequenceStarts();
            const std::uint64_t leads = starts & topBits(chunk.low, chunk.high);
            const __m256i fromC2 = _mm256_cmpgt_epi8(before, _mm256_set1_epi8(-0x3F));
            const std::uint64_t cutBefore = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                                                _mm256_and_si256(fromC2, before))) >>
                                            31;
            if (~starts != (leads << 1 | cutBefore) || hasC0OrC1(chunk)) {
                break;
            }
            units += static_cast<std::size_t>(bitCount(starts));
            before = chunk.high;
            continue;
        }
        if (!wellFormedAfter(chunk, before)) {
            break;
        }
        units += static_cast<std::size_t>(bitCount(chunk.sequenceStarts())) +
                 static_cast<std::size_t>(bitCount(chunk.fourByteLeads()));
        before = chunk.high;
    }
    if (p != entry) {
        units -= chunk::backToCutLead(p);
    }
    return units;
}

// The sum of the 32 bytes, through their sums of eight, each of which fits
// in the low half of its 64-bit lane (read as 32-bit lanes, as 32-bit x86
// has no 64-bit moves out of a vector).
VDI_AVX2_INLINE std::size_t sumOfBytes(__m256i bytes) noexcept {
    const __m256i eights = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
    const __m128i pairs =
        _mm_add_epi32(_mm256_castsi256_si128(eights), _mm256_extracti128_si256(eights, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si32(pairs)) +
           static_cast<std::size_t>(_mm_extract_epi32(pairs, 2));
}

// The counting pass's lookups: two nibble shuffles a byte, 64 bytes a step.
struct Counter {
    static constexpr std::size_t kStep = kChunk;
    Bytes unitsTable;
    Bytes tallyTable;

    VDI_AVX2_INLINE static Counter make() noexcept {
        return {Bytes::table(counting::kUnits), Bytes::table(counting::kTally)};
    }
    VDI_AVX2_INLINE static Bytes index(const unsigned char* p) noexcept {
        return Bytes{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}.highNibbles();
    }
    VDI_AVX2_INLINE Bytes unitsOf(Bytes index) const noexcept {
        return Bytes::lookUp(unitsTable, index);
    }
    VDI_AVX2_INLINE Bytes tallyOf(Bytes index) const noexcept {
        return Bytes::lookUp(tallyTable, index);
    }
    VDI_AVX2_INLINE static std::size_t sum(__m256i lanes) noexcept { return sumOfBytes(lanes); }
    // The last bytes a byte at a time: AVX2 has no masked loads of bytes.
    VDI_AVX2_INLINE void countLast(counting::Count& count, const unsigned char* p,
                                   std::size_t left) const noexcept {
        count.add(p, p + left);
    }
};

// The n bytes at p (at most 64) as a chunk, zeros after them, none read
// past p + n: the whole words of four bytes by masked loads, the bytes of
// the last word begun put in its lane apart. Built in registers: a chunk
// loaded from a copy would wait for the copy's narrower stores, which
// cannot be forwarded to it.
VDI_AVX2_INLINE Chunk loadShort(const unsigned char* p, std::size_t n) noexcept {
    const auto words = static_cast<int>(n / 4);
    const std::size_t tail = n % 4;
    std::uint32_t last = 0;
    if (tail != 0) {
        if (n >= 4) {
            std::uint32_t end;
            std::memcpy(&end, p + n - 4, 4);
            last = end >> (8 * (4 - tail));
        } else {
            last = p[0];
            if (n > 1) {
                last |= std::uint32_t{p[1]} << 8;
            }
            if (n > 2) {
                last |= std::uint32_t{p[2]} << 16;
            }
        }
    }
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i count = _mm256_set1_epi32(words);
    const __m256i word = _mm256_set1_epi32(static_cast<int>(last));
    const auto* words32 = reinterpret_cast<const int*>(p);
    __m256i low = _mm256_maskload_epi32(words32, _mm256_cmpgt_epi32(count, lanes));
    low = _mm256_blendv_epi8(low, word, _mm256_cmpeq_epi32(count, lanes));
    __m256i high = _mm256_setzero_si256();
    if (n > 32) {
        const __m256i highCount = _mm256_sub_epi32(count, _mm256_set1_epi32(8));
        high = _mm256_maskload_epi32(words32 + 8, _mm256_cmpgt_epi32(highCount, lanes));
        high = _mm256_blendv_epi8(high, word, _mm256_cmpeq_epi32(highCount, lanes));
    }
    return {low, high};
}

// What Utf8ToUtf16Steps.h takes of this kernel (Utf8KernelContract.h).
struct Steps {
    using Bytes = avx2::Bytes;
    using Chunk = avx2::Chunk;
    using Counter = avx2::Counter;
    // Decoding reads two bytes past a chunk, and its stores extend to up to
    // sixteen units past what it decodes, a unit a byte at most.
    static constexpr std::size_t kReadPast = 2;
    static constexpr std::size_t kOutputSpace = kChunk + 16;

    template <bool converting>
    VDI_AVX2_INLINE static std::uint64_t faults(const unsigned char*, const Chunk& chunk) noexcept {
        return faultBits(chunk);
    }
    VDI_AVX2_INLINE static std::size_t decodeChunk(const unsigned char* p, const Chunk&,
                                                   std::uint64_t starts, std::uint64_t fours,
                                                   std::size_t limit, char16_t*& out) noexcept {
        return avx2::decodeChunk(p, starts, fours, limit, out);
    }
    VDI_AVX2_INLINE static std::size_t decodeReplacing(const unsigned char* p, const Chunk&,
                                                       std::uint64_t keep, std::uint64_t replaced,
                                                       std::size_t limit, char16_t* out) noexcept {
        char16_t* const first = out;
        for (std::size_t offset = 0; offset < limit; offset += 16) {
            out += decodeBlock<true>(p + offset, static_cast<unsigned>(keep >> offset) & 0xFFFF,
                                     out, static_cast<unsigned>(replaced >> offset) & 0xFFFF);
        }
        return static_cast<std::size_t>(out - first);
    }
    // Not inlined: in the measuring loop it takes registers that the path
    // of well-formed text then lacks (6% of its speed). Its converting twin
    // is faster inlined.
    VDI_AVX2 VDI_NOINLINE static std::size_t measureFaultyChunk(const unsigned char*& p,
                                                                const Chunk& chunk) noexcept {
        return steps::restartUnits(p, chunk);
    }
    VDI_AVX2_INLINE static std::size_t measureWellFormed(const unsigned char*& p,
                                                         const unsigned char* end) noexcept {
        return avx2::measureWellFormed(p, end);
    }
    // The converting loop: a chunk a step while the text and the result
    // have space for its whole loads and stores, ASCII widened at once. The
    // condition is written
    // out in full: as a function of its own, it cost the registers that
    // keep its constants out of the loop.
    VDI_AVX2_INLINE static void convertChunks(const unsigned char*& p, const unsigned char* end,
                                              char16_t*& out, char16_t* outEnd) noexcept {
        while (static_cast<std::size_t>(end - p) >= kChunk + kReadPast &&
               static_cast<std::size_t>(outEnd - out) >= kOutputSpace) {
            prefetch(p, out);
            const Chunk chunk = Chunk::load(p);
            if (chunk.isAscii()) {
                chunk.widen(p, out);
                p += kChunk;
                out += kChunk;
                continue;
            }
            steps::convertChunk<Steps>(p, end, out, outEnd, chunk);
        }
    }
};
static_assert(steps::meetsContract<Steps>());

static_assert(paths::kAvx2ShortBytes == kChunk, "a short text is loaded as one chunk");

// The blocks of a short text that covers `size` of the five in `blocks`
// (the last zeros), decoded from the registers; returns the units. Apart
// with four-byte sequences and without, so that texts without them take no
// step of those.
template <bool withFours>
VDI_AVX2_INLINE std::size_t decodeShortBlocks(const __m128i (&blocks)[5], std::size_t size,
                                              std::uint64_t keep, std::uint64_t fours,
                                              char16_t* dst) noexcept {
    std::size_t written = 0;
    for (std::size_t block = 0; block * 16 < size; ++block) {
        const __m128i bytes = blocks[block];
        const __m128i next = blocks[block + 1];
        const std::size_t offset = block * 16;
        written += decodeBlock(bytes, _mm_alignr_epi8(next, bytes, 1),
                               _mm_alignr_epi8(next, bytes, 2), blockBits(keep, offset),
                               dst + written, 0, withFours ? blockBits(fours, offset) : 0,
                               withFours ? blockBits(fours << 2, offset) : 0);
    }
    return written;
}

// A text of up to paths::kAvx2ShortBytes, a chunk, as names and titles
// are: loaded as a chunk with zeros after it, validated at once (a sequence
// the text's end cuts meets a zero, a fault) and decoded as the chunks are,
// a block of sixteen bytes at a time from the registers. Returns false, and
// writes nothing, where the text has faults or the result lacks the stores'
// space.
VDI_AVX2_INLINE bool convertShort(const unsigned char* p, std::size_t size, char16_t* dst,
                                  std::size_t capacity, std::size_t& written) noexcept {
    if (capacity < size + 16) {
        return false;
    }
    const Chunk chunk = loadShort(p, size);
    // A sequence the text's end cuts meets the zero after it, but for a
    // text of a whole chunk, where it is found apart. Below half a chunk
    // that zero is in the low register, whose check then says it all.
    if (size < kChunk / 2) {
        const __m256i found = avx2::faults(chunk.low, _mm256_setzero_si256());
        if (_mm256_testz_si256(found, found) == 0) {
            return false;
        }
    } else if (faultBits(chunk) != 0 ||
               (size == kChunk && chunk::cutSequenceBytes(p + size) != 0)) {
        return false;
    }
    const std::uint64_t starts = chunk.sequenceStarts();
    // The blocks take their bytes from the chunk's registers; a block's
    // stores write sixteen units, whatever it decodes.
    const std::uint64_t keep = starts & lowBits(size);
    const std::uint64_t fours = chunk.fourByteLeads() & keep;
    const __m128i blocks[] = {_mm256_castsi256_si128(chunk.low),
                              _mm256_extracti128_si256(chunk.low, 1),
                              _mm256_castsi256_si128(chunk.high),
                              _mm256_extracti128_si256(chunk.high, 1), _mm_setzero_si128()};
    written = fours == 0 ? decodeShortBlocks<false>(blocks, size, keep, fours, dst)
                         : decodeShortBlocks<true>(blocks, size, keep, fours, dst);
    return true;
}

// The same for a chunk and one byte after it, as a text of a chunk and its
// terminator is, where that byte is ASCII: it ends whatever sequence comes
// before it and is its own unit, so the chunk converts as a text of its
// own. Returns false, and writes nothing, as convertShort does, and where
// that byte is not ASCII.
VDI_AVX2_INLINE bool convertShortAndLast(const unsigned char* p, std::size_t size, char16_t* dst,
                                         std::size_t capacity, std::size_t& written) noexcept {
    if (size <= kChunk) {
        return convertShort(p, size, dst, capacity, written);
    }
    if (p[kChunk] >= 0x80 || !convertShort(p, kChunk, dst, capacity, written)) {
        return false;
    }
    // convertShort took capacity for sixteen units past the chunk's.
    dst[written++] = p[kChunk];
    return true;
}

}  // namespace

VDI_AVX2 std::size_t Kernel::utf16Length(const unsigned char* p, std::size_t size) noexcept {
    VDI_ASSERT(size != 0);
    return steps::utf16Length<Steps, Runs>(p, size);
}

VDI_AVX2 counting::Count Kernel::utf16Count(const unsigned char* p, std::size_t size) noexcept {
    VDI_ASSERT(size != 0);
    return steps::utf16Count<Steps>(p, size);
}

// Short texts in registers where they can go (convertShortAndLast); those with
// faults below paths::kAvx2BySequenceBytes a sequence at a time, the rest
// as longer texts go: the chunks, and what they leave over a padded copy.
VDI_AT_PAGE VDI_AVX2 std::size_t Kernel::utf8ToUtf16(const unsigned char* p, std::size_t size,
                                                     char16_t* dst, std::size_t capacity) noexcept {
    VDI_ASSERT(size != 0);
    const unsigned char* const end = p + size;
    char16_t* out = dst;
    char16_t* const outEnd = dst + capacity;
    if (paths::avx2ShortUtf8(size)) {
        std::size_t written = 0;
        if (convertShortAndLast(p, size, dst, capacity, written)) {
            return written;
        }
        if (paths::avx2BySequence(size)) {
            return decodeUtf8<Runs>(p, end, out, outEnd) ? static_cast<std::size_t>(out - dst) : 0;
        }
    }
    Steps::convertChunks(p, end, out, outEnd);
    return steps::convertTail<Steps>(p, end, out, dst, outEnd);
}

}  // namespace vdi::utf::avx2
#endif
