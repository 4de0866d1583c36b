// UTF-16 to UTF-8 with AVX-512. The text goes in groups of 32 units, the
// last one shorter and loaded with masks, so that nothing is read past the
// text and no unit goes a step at a time. Each group is classified by
// masks: ASCII, below U+0800, and surrogates, where a high surrogate pairs
// with the unit after it (loaded one unit on, so that a pair that straddles
// two groups is seen from both). The measuring pass adds the masks' bits;
// it and the converting pass keep the smallest unit of their steps, which
// says whether one is zero.
//
// The converting pass takes the narrowest path a group allows, told apart
// 64 units at a time where there are that many:
//   ASCII: narrowed, 64 units a step;
//   below U+0800: each unit's one or two bytes in a 16-bit lane, an ASCII
//     group beside one below U+0800 taking the same path, so that text that
//     mixes the two, as Latin and Cyrillic text does, takes no branch for
//     each group's kind;
//   all from U+0800 and no surrogates: three bytes each, put in place by
//     VBMI's two-source byte permute in a fixed order;
//   no pairs, a lone surrogate taken as U+FFFD: three byte slots a unit,
//     put in place by the same permute, sixteen units a step, the slots a
//     unit does not use zero;
//     such a group with the one after it goes as 64 units, whose slots
//     fill three registers of 64 bytes;
//   anything else: each unit's bytes computed at their widest in a 32-bit
//     lane, sixteen units a step, a pair's four bytes in its high half's
//     lane, U+FFFD for an unpaired surrogate.
// Where the bytes a unit takes vary, VBMI2's byte compress packs them, as
// in the published AVX-512 transcoders (Lemire and Keiser, "Transcoding
// Unicode characters with AVX-512 instructions", 2023); the mask of the
// bytes to keep is spread from the per-unit masks with PDEP.
#include "utf/avx512/Avx512.h"

#if defined(VDI_AVX512)
#include "utf/Paths.h"
#include "utf/vector/LowBits.h"
#include "utf/vector/Prefetch.h"
#include "utf/vector/Surrogates.h"

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace vdi::utf::avx512 {
namespace {

constexpr std::size_t kGroup = 32;

// A group of up to 32 units at p, and (once loadNext has run) the unit
// after each; missing units read as zero. A whole group with a unit after
// it takes plain loads, the last one of a text masked loads.
struct Group {
    __m512i units;
    __m512i next;
    std::size_t count;
    std::size_t left;  // units from p to the end of the text
};

VDI_AVX512_INLINE Group load(const char16_t* p, const char16_t* end) noexcept {
    const auto left = static_cast<std::size_t>(end - p);
    if (left > kGroup) {
        return {_mm512_loadu_si512(p), _mm512_setzero_si512(), kGroup, left};
    }
    return {_mm512_maskz_loadu_epi16(static_cast<__mmask32>(lowBits(left)), p),
            _mm512_setzero_si512(), left, left};
}

// A group of `count` units loaded already, for the paths that take no
// unit after it.
VDI_AVX512_INLINE Group loaded(__m512i units, std::size_t count) noexcept {
    return {units, _mm512_setzero_si512(), count, count};
}

VDI_AVX512_INLINE void loadNext(Group& group, const char16_t* p) noexcept {
    group.next = group.left > kGroup ? _mm512_loadu_si512(p + 1)
                                     : _mm512_maskz_loadu_epi16(
                                           static_cast<__mmask32>(lowBits(group.left - 1)), p + 1);
}

// The smallest of the units a conversion has seen, lane by lane: a lane of
// zero says that one of them was zero. A register of units costs it one
// minimum, a group loaded with masks one masked to its units.
struct Least {
    __m512i lanes;

    VDI_AVX512_INLINE Least() noexcept : lanes(_mm512_set1_epi16(-1)) {}

    VDI_AVX512_INLINE void see(__m512i units) noexcept { lanes = _mm512_min_epu16(lanes, units); }
    VDI_AVX512_INLINE void see(const Group& group) noexcept {
        lanes = _mm512_mask_min_epu16(lanes, static_cast<__mmask32>(lowBits(group.count)), lanes,
                                      group.units);
    }
    VDI_AVX512_INLINE bool zeroFree() const noexcept {
        return _mm512_cmpeq_epi16_mask(lanes, _mm512_setzero_si512()) == 0;
    }
};

// Bit i: unit i is at least `bound`.
VDI_AVX512_INLINE std::uint32_t atLeast(__m512i units, int bound) noexcept {
    return _mm512_cmpge_epu16_mask(units, _mm512_set1_epi16(static_cast<short>(bound)));
}

// Bit i: unit i is a surrogate of the kind that `base` starts (D800 or DC00).
VDI_AVX512_INLINE std::uint32_t surrogates(__m512i units, int base) noexcept {
    return _mm512_cmpeq_epi16_mask(
        _mm512_and_si512(units, _mm512_set1_epi16(static_cast<short>(0xFC00))),
        _mm512_set1_epi16(static_cast<short>(base)));
}

// Bit i: unit i is a surrogate of either kind.
VDI_AVX512_INLINE std::uint32_t anySurrogates(__m512i units) noexcept {
    return _mm512_cmpeq_epi16_mask(
        _mm512_and_si512(units, _mm512_set1_epi16(static_cast<short>(0xF800))),
        _mm512_set1_epi16(static_cast<short>(0xD800)));
}

// Whether a group whose high and low surrogates are `high` and `low` may
// hold a pair's first half: a high surrogate before a low one, or one last
// where `lowAfter` (bit 0) says the unit after the group may be low.
VDI_AVX512_INLINE bool mayPair(std::uint32_t high, std::uint32_t low,
                               std::uint32_t lowAfter) noexcept {
    return ((high & low >> 1) | (high >> 31 & lowAfter)) != 0;
}

// The units with each surrogate replaced by U+FFFD, as a group without
// pairs converts them.
VDI_AVX512_INLINE __m512i withoutSurrogates(__m512i units) noexcept {
    return _mm512_mask_mov_epi16(units, anySurrogates(units),
                                 _mm512_set1_epi16(static_cast<short>(0xFFFD)));
}

VDI_AVX512_INLINE std::size_t popcount(std::uint64_t bits) noexcept {
    return static_cast<std::size_t>(bitCount(bits));
}

// Stores the first `count` bytes of `bytes` at out.
VDI_AVX512_INLINE void storeBytes(unsigned char* out, __m512i bytes, std::size_t count) noexcept {
    _mm512_mask_storeu_epi8(out, lowBits(count), bytes);
}

// The same, where `wholeStores` says that 64 bytes fit at out: a whole store then,
// which is cheaper than a masked one; the bytes past `count` are written
// over by what follows.
VDI_AVX512_INLINE void storeBytes(unsigned char* out, __m512i bytes, std::size_t count,
                                  bool wholeStores) noexcept {
    if (wholeStores) {
        _mm512_storeu_si512(out, bytes);
    } else {
        storeBytes(out, bytes, count);
    }
}

// Thirty-two ASCII units, or fewer and zeros after them, into 32 bytes.
VDI_AVX512_INLINE void narrow32(__m512i units, unsigned char* out) noexcept {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtepi16_epi8(units));
}

// Sixty-four ASCII units, in two registers, into 64 bytes. The pack takes
// eight bytes of each source in turn, a 128-bit lane at a time; the permute
// puts them in order.
VDI_AVX512_INLINE void narrow64(__m512i low, __m512i high, unsigned char* out) noexcept {
    const __m512i packed = _mm512_packus_epi16(low, high);
    _mm512_storeu_si512(
        out, _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), packed));
}

// Units below U+0800, 32 at a time: each 16-bit lane holds the unit's one
// or two bytes, first byte low. The second byte of a two-byte form is never
// zero, and the high byte of an ASCII lane always is: the bytes to keep are
// every low byte and every high byte that is not zero.
VDI_AVX512_INLINE std::size_t encodeTwoByte(const Group& group, std::uint32_t fromU800,
                                            unsigned char* out, bool wholeStores) noexcept {
    const __m512i units = group.units;
    const __m512i lead =
        _mm512_or_si512(_mm512_srli_epi16(units, 6), _mm512_set1_epi16(static_cast<short>(0xC0)));
    const __m512i last = _mm512_or_si512(_mm512_and_si512(units, _mm512_set1_epi16(0x3F)),
                                         _mm512_set1_epi16(static_cast<short>(0x80)));
    const __m512i two = _mm512_or_si512(lead, _mm512_slli_epi16(last, 8));
    const __m512i lanes = _mm512_mask_mov_epi16(units, fromU800, two);
    // The test sees every low byte with its lowest bit set.
    const __m512i marked = _mm512_or_si512(lanes, _mm512_set1_epi16(1));
    const std::uint64_t keep = _mm512_mask_test_epi8_mask(lowBits(2 * group.count), marked, marked);
    const std::size_t bytes = popcount(keep);
    storeBytes(out, _mm512_maskz_compress_epi8(keep, lanes), bytes, wholeStores);
    return bytes;
}

// For units without surrogates, one to three bytes each, the bytes go in
// three slots a unit: the lead of a three-byte form (zero for the others),
// the middle byte or the lead of a two-byte form (zero for ASCII), and the
// last byte or the ASCII unit itself. Output byte k of 48 takes slot k % 3
// of unit k / 3 of a half group: byte 2i or 2i + 1 of the first two slots'
// lanes (indices 0..63 of the permute's pair of sources), or byte 2i of the
// last slots' lanes (64..127). Bytes 48..63 are not used.
constexpr std::array<std::uint8_t, 64> makeSlotOrder(int half) {
    std::array<std::uint8_t, 64> order{};
    for (std::size_t k = 0; k < 48; ++k) {
        const std::size_t unit = 16 * static_cast<std::size_t>(half) + k / 3;
        const std::size_t slot = k % 3;
        order[k] = static_cast<std::uint8_t>(slot < 2 ? 2 * unit + slot : 64 + 2 * unit);
    }
    return order;
}
alignas(64) constexpr std::array<std::uint8_t, 64> kSlotOrder[2] = {makeSlotOrder(0),
                                                                    makeSlotOrder(1)};
// Bit k: byte k of a half group is a last slot, kept whatever its value.
constexpr std::uint64_t kLastSlots = 0x924924924924u;

// The slots of up to 32 units without surrogates: [lead, middle] in each
// 16-bit lane of the first, the last slot in the low byte of each lane of
// the second.
struct Slots {
    __m512i leadMiddle;
    __m512i last;
};

VDI_AVX512_INLINE Slots slotsOf(__m512i units, std::uint32_t nonAscii,
                                std::uint32_t fromU800) noexcept {
    const __m512i payload = _mm512_set1_epi16(0x3F);
    const __m512i trail = _mm512_set1_epi16(static_cast<short>(0x80));
    const __m512i above6 = _mm512_srli_epi16(units, 6);
    const __m512i last = _mm512_mask_mov_epi16(
        units, nonAscii, _mm512_or_si512(_mm512_and_si512(units, payload), trail));
    const __m512i middle =
        _mm512_mask_mov_epi16(_mm512_or_si512(above6, _mm512_set1_epi16(static_cast<short>(0xC0))),
                              fromU800, _mm512_or_si512(_mm512_and_si512(above6, payload), trail));
    const __m512i lead = _mm512_maskz_mov_epi16(
        fromU800,
        _mm512_or_si512(_mm512_srli_epi16(units, 12), _mm512_set1_epi16(static_cast<short>(0xE0))));
    return {_mm512_or_si512(lead, _mm512_slli_epi16(_mm512_maskz_mov_epi16(nonAscii, middle), 8)),
            last};
}

// Up to 32 units without surrogates, one to three bytes each: the slots,
// put in order by VBMI's two-source byte permute, a half group at a time;
// the slots to keep are the last ones and every other one that is not zero.
VDI_AVX512_INLINE std::size_t encodeBmp(const Group& group, std::uint32_t nonAscii,
                                        std::uint32_t fromU800, unsigned char* out,
                                        bool wholeStores) noexcept {
    const Slots s = slotsOf(group.units, nonAscii, fromU800);
    std::size_t written = 0;
    for (std::size_t half = 0; half < 2 && 16 * half < group.count; ++half) {
        const std::size_t inHalf = group.count - 16 * half;
        const __m512i slots = _mm512_permutex2var_epi8(
            s.leadMiddle, _mm512_load_si512(kSlotOrder[half].data()), s.last);
        const std::uint64_t inHalfBytes = lowBits(3 * (inHalf < 16 ? inHalf : 16));
        const std::uint64_t keep =
            _cvtmask64_u64(_kor_mask64(_mm512_mask_test_epi8_mask(inHalfBytes, slots, slots),
                                       _cvtu64_mask64(kLastSlots & inHalfBytes)));
        const std::size_t bytes = popcount(keep);
        storeBytes(out + written, _mm512_maskz_compress_epi8(keep, slots), bytes, wholeStores);
        written += bytes;
    }
    return written;
}

// Sixty-four units take 192 slots, three parts of 64 bytes, and the byte
// compress packs a whole part at a time: three compresses where two
// groups apart take four. Part w holds slots 64w to 64w + 63, of units
// 21w to 21w + 21; their [lead, middle] come from units 0..31, 16..47 or
// 32..63 (indices 0..63 of the permute's pair of sources), their last
// slots from the two groups' last slots packed into one register (64..127),
// as the 16-bit pack leaves them: in each 128-bit lane, eight units of the
// first group, then eight of the second.
constexpr std::array<std::uint8_t, 64> makePartOrder(int part) {
    std::array<std::uint8_t, 64> order{};
    const std::size_t firstUnit = 16 * static_cast<std::size_t>(part);
    for (std::size_t k = 0; k < 64; ++k) {
        const std::size_t slot = 64 * static_cast<std::size_t>(part) + k;
        const std::size_t unit = slot / 3;
        const std::size_t inBlock = unit % 32;
        const std::size_t packed = 16 * (inBlock / 8) + 8 * (unit / 32) + inBlock % 8;
        order[k] = static_cast<std::uint8_t>(slot % 3 < 2 ? 2 * (unit - firstUnit) + slot % 3
                                                          : 64 + packed);
    }
    return order;
}
alignas(64) constexpr std::array<std::uint8_t, 64> kPartOrder[3] = {
    makePartOrder(0), makePartOrder(1), makePartOrder(2)};

// Bit k: byte k of the part is a last slot.
constexpr std::uint64_t partLastSlots(int part) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < 64; ++k) {
        if ((64 * static_cast<std::size_t>(part) + k) % 3 == 2) {
            bits |= std::uint64_t{1} << k;
        }
    }
    return bits;
}
constexpr std::uint64_t kPartLastSlots[3] = {partLastSlots(0), partLastSlots(1), partLastSlots(2)};

// Sixty-four units without surrogates, in two groups; writes up to 192
// bytes, whole stores, returns how many count.
VDI_AVX512_INLINE std::size_t encodeBmp64(__m512i low, std::uint32_t lowNonAscii,
                                          std::uint32_t lowFromU800, __m512i high,
                                          std::uint32_t highNonAscii, std::uint32_t highFromU800,
                                          unsigned char* out) noexcept {
    const Slots a = slotsOf(low, lowNonAscii, lowFromU800);
    const Slots b = slotsOf(high, highNonAscii, highFromU800);
    const __m512i lastSlots = _mm512_packus_epi16(a.last, b.last);
    const __m512i sources[3] = {a.leadMiddle, _mm512_alignr_epi32(b.leadMiddle, a.leadMiddle, 8),
                                b.leadMiddle};
    std::size_t written = 0;
    for (int part = 0; part < 3; ++part) {
        const __m512i slots = _mm512_permutex2var_epi8(
            sources[part], _mm512_load_si512(kPartOrder[part].data()), lastSlots);
        const std::uint64_t keep = _mm512_test_epi8_mask(slots, slots) | kPartLastSlots[part];
        _mm512_storeu_si512(out + written, _mm512_maskz_compress_epi8(keep, slots));
        written += popcount(keep);
    }
    return written;
}

// Output byte k of 96 takes, for unit i = k / 3: its lead (k % 3 == 0) or
// middle byte, bytes 2i and 2i + 1 of [lead, middle] (indices 0..63 of the
// permute's pair of sources), or its last byte, byte 2i of the lastSlots
// (indices 64..127).
constexpr std::array<std::uint8_t, 96> makeThreeByteOrder() {
    std::array<std::uint8_t, 96> order{};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t unit = k / 3;
        const std::size_t place = k % 3;
        order[k] = static_cast<std::uint8_t>(place < 2 ? 2 * unit + place : 64 + 2 * unit);
    }
    return order;
}
alignas(64) constexpr std::array<std::uint8_t, 96> kThreeByteOrder = makeThreeByteOrder();

// Thirty-two units from U+0800 up without surrogates, three bytes each,
// into 96 bytes in a fixed order: VBMI's two-source byte permute puts each
// byte in its place.
VDI_AVX512_INLINE void encodeThreeByteOnly(__m512i units, unsigned char* out) noexcept {
    const __m512i payload = _mm512_set1_epi16(0x3F);
    const __m512i trail = _mm512_set1_epi16(static_cast<short>(0x80));
    const __m512i lead =
        _mm512_or_si512(_mm512_srli_epi16(units, 12), _mm512_set1_epi16(static_cast<short>(0xE0)));
    const __m512i middle =
        _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi16(units, 6), payload), trail);
    const __m512i last = _mm512_or_si512(_mm512_and_si512(units, payload), trail);
    const __m512i leadMiddle = _mm512_or_si512(lead, _mm512_slli_epi16(middle, 8));
    const __m512i front =
        _mm512_permutex2var_epi8(leadMiddle, _mm512_load_si512(kThreeByteOrder.data()), last);
    const __m512i back = _mm512_permutex2var_epi8(
        leadMiddle,
        _mm512_castsi256_si512(
            _mm256_load_si256(reinterpret_cast<const __m256i*>(kThreeByteOrder.data() + 64))),
        last);
    _mm512_storeu_si512(out, front);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64), _mm512_castsi512_si256(back));
}

// The per-unit masks of a group with units from U+0800 up or surrogates.
struct Classes {
    std::uint32_t nonAscii;  // from U+0080
    std::uint32_t fromU800;  // from U+0800: three bytes, unless a pair or its second half
    std::uint32_t pairHigh;  // the high surrogate of a pair: four bytes
    std::uint32_t pairLow;   // the low surrogate of a pair: no bytes of its own
    std::uint32_t lone;      // an unpaired surrogate: U+FFFD, three bytes
};

VDI_AVX512_INLINE Classes classify(const Group& group, std::uint32_t carriedLow) noexcept {
    Classes c{};
    c.nonAscii = atLeast(group.units, 0x80);
    c.fromU800 = atLeast(group.units, 0x800);
    const std::uint32_t high = surrogates(group.units, 0xD800);
    const std::uint32_t low = surrogates(group.units, 0xDC00);
    c.pairHigh = high & surrogates(group.next, 0xDC00);
    c.pairLow = (c.pairHigh << 1 | carriedLow) & low;
    c.lone = (high | low) & ~c.pairHigh & ~c.pairLow;
    return c;
}

// The bits of a group's mask for half 0 or 1 of it.
VDI_AVX512_INLINE __mmask16 halfOf(std::uint32_t bits, int half) noexcept {
    return static_cast<__mmask16>(bits >> (16 * half));
}

// The six bits of `value` from `shift` up, as a continuation byte.
VDI_AVX512_INLINE __m512i continuation(__m512i value, int shift) noexcept {
    return _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(value, static_cast<unsigned>(shift)),
                                            _mm512_set1_epi32(0x3F)),
                           _mm512_set1_epi32(0x80));
}

// The bits of `value` from `shift` up, as a lead byte with its marker.
VDI_AVX512_INLINE __m512i leadOf(__m512i value, int shift, int marker) noexcept {
    return _mm512_or_si512(_mm512_srli_epi32(value, static_cast<unsigned>(shift)),
                           _mm512_set1_epi32(marker));
}

// Sixteen surrogate pairs, one a 32-bit lane high half first, into their
// 64 bytes, four a lane.
VDI_AVX512_INLINE void encodePairRun(__m512i pairs, unsigned char* out) noexcept {
    const __m512i high = _mm512_and_si512(pairs, _mm512_set1_epi32(0xFFFF));
    const __m512i value = _mm512_sub_epi32(
        _mm512_add_epi32(_mm512_slli_epi32(high, 10), _mm512_srli_epi32(pairs, 16)),
        _mm512_set1_epi32(surrogates::kPairBias));
    const __m512i four = _mm512_or_si512(
        _mm512_or_si512(leadOf(value, 18, 0xF0), _mm512_slli_epi32(continuation(value, 12), 8)),
        _mm512_or_si512(_mm512_slli_epi32(continuation(value, 6), 16),
                        _mm512_slli_epi32(continuation(value, 0), 24)));
    _mm512_storeu_si512(out, four);
}

// Which bytes of sixteen 32-bit lanes a half group keeps: byte 0 of each
// unit there, byte 1 from U+0080, byte 2 from U+0800, byte 3 of a pair's
// high half, and none of a pair's low half.
VDI_AVX512_INLINE std::uint64_t laneBytes(const Group& group, int half, __mmask16 nonAscii,
                                          __mmask16 fromU800, __mmask16 pairHigh,
                                          __mmask16 pairLow) noexcept {
    const std::size_t inHalf = group.count - std::size_t{16} * static_cast<unsigned>(half);
    const std::uint64_t units = lowBits(inHalf < 16 ? inHalf : 16) & ~std::uint64_t{pairLow};
    return _pdep_u64(units, 0x1111111111111111u) |
           _pdep_u64(nonAscii & units, 0x2222222222222222u) |
           _pdep_u64(fromU800 & units, 0x4444444444444444u) |
           _pdep_u64(pairHigh, 0x8888888888888888u);
}

// Sixteen units as 32-bit lanes (half 0 or 1 of the group), each lane its
// unit's UTF-8 bytes, first byte low; returns the bytes written.
template <int half>
VDI_AVX512_INLINE std::size_t encode16(const Group& group, const Classes& all, unsigned char* out,
                                       bool wholeStores) noexcept {
    const __m512i units = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(group.units, half));
    const __m512i next = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(group.next, half));
    // The scalar value: a pair's, U+FFFD for a lone surrogate, else the unit.
    const __m512i pair = _mm512_sub_epi32(_mm512_add_epi32(_mm512_slli_epi32(units, 10), next),
                                          _mm512_set1_epi32(surrogates::kPairBias));
    __m512i value = _mm512_mask_mov_epi32(units, halfOf(all.lone, half), _mm512_set1_epi32(0xFFFD));
    value = _mm512_mask_mov_epi32(value, halfOf(all.pairHigh, half), pair);

    const __m512i c0 = continuation(value, 0);    // the last byte
    const __m512i c6 = continuation(value, 6);    // the one before
    const __m512i c12 = continuation(value, 12);  // the second of four
    const __m512i two = _mm512_or_si512(leadOf(value, 6, 0xC0), _mm512_slli_epi32(c0, 8));
    const __m512i three =
        _mm512_or_si512(_mm512_or_si512(leadOf(value, 12, 0xE0), _mm512_slli_epi32(c6, 8)),
                        _mm512_slli_epi32(c0, 16));
    const __m512i four =
        _mm512_or_si512(_mm512_or_si512(leadOf(value, 18, 0xF0), _mm512_slli_epi32(c12, 8)),
                        _mm512_or_si512(_mm512_slli_epi32(c6, 16), _mm512_slli_epi32(c0, 24)));
    __m512i lanes = _mm512_mask_mov_epi32(value, halfOf(all.nonAscii, half), two);
    lanes = _mm512_mask_mov_epi32(lanes, halfOf(all.fromU800, half), three);
    lanes = _mm512_mask_mov_epi32(lanes, halfOf(all.pairHigh, half), four);

    const std::uint64_t keep =
        laneBytes(group, half, halfOf(all.nonAscii, half), halfOf(all.fromU800, half),
                  halfOf(all.pairHigh, half), halfOf(all.pairLow, half));
    const std::size_t bytes = popcount(keep);
    storeBytes(out, _mm512_maskz_compress_epi8(keep, lanes), bytes, wholeStores);
    return bytes;
}

// The masks of two groups as one, the first group's in the low bits.
VDI_AVX512_INLINE std::uint64_t bothGroups(std::uint32_t first, std::uint32_t second) noexcept {
    return first | std::uint64_t{second} << kGroup;
}

// The bytes that the pairs starting among the 32 units at `at` take fewer
// than their units would count: two a pair.
VDI_AVX512_INLINE std::size_t pairSavings(__m512i units, const char16_t* at,
                                          const char16_t* end) noexcept {
    const std::uint32_t high = surrogates(units, 0xD800);
    if (high == 0) {
        return 0;
    }
    Group group{units, _mm512_setzero_si512(), kGroup, static_cast<std::size_t>(end - at)};
    loadNext(group, at);
    return 2 * popcount(high & surrogates(group.next, 0xDC00));
}

// The bytes beyond one a unit that the 32 units at `at`, some of them not
// ASCII, take: one from U+0080, another from U+0800, two fewer for each
// pair. The checks stop at the group's widest unit.
VDI_AVX512_INLINE std::size_t extraBytes(__m512i units, std::uint32_t nonAscii, const char16_t* at,
                                         const char16_t* end) noexcept {
    const std::uint32_t fromU800 = atLeast(units, 0x800);
    if (fromU800 == 0) {
        return popcount(nonAscii);
    }
    return popcount(nonAscii) + popcount(fromU800) - pairSavings(units, at, end);
}

// The converting pass's fast path: whole groups with a unit after them,
// nothing carried from the group before, and output space for a group's
// widest stores, which only the step of two groups at once checks again.
// Takes groups without surrogate pairs (a lone surrogate becomes U+FFFD
// here) and returns at the first group with one, or near either end.
VDI_AVX512_INLINE void convertWithoutPairs(const char16_t*& p, const char16_t* end,
                                           unsigned char*& out, const unsigned char* outEnd,
                                           Least& least) noexcept {
    while (end - p > 64 && outEnd - out >= 128) {
        prefetch(p, out);
        // Sixty-four units are told apart first: text that mixes ASCII and
        // two-byte groups then takes one branch where each group's kind took
        // one of its own, at random (Arabic and Russian 1.2 times as fast).
        const __m512i units = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + kGroup);
        least.see(_mm512_min_epu16(units, next));  // converted here or by the step after
        const std::uint32_t nonAscii = atLeast(units, 0x80);
        const std::uint32_t nextNonAscii = atLeast(next, 0x80);
        if ((nonAscii | nextNonAscii) == 0) {
            narrow64(units, next, out);
            p += 64;
            out += 64;
            continue;
        }
        const std::uint32_t fromU800 = atLeast(units, 0x800);
        const std::uint32_t nextFromU800 = atLeast(next, 0x800);
        const Group group{units, _mm512_setzero_si512(), kGroup, kGroup + 1};
        if ((fromU800 | nextFromU800) == 0) {
            // Each writes at most 64 bytes, whole stores.
            out += encodeTwoByte(group, nonAscii, out, true);
            out += encodeTwoByte({next, _mm512_setzero_si512(), kGroup, kGroup + 1}, nextNonAscii,
                                 out, true);
            p += 64;
            continue;
        }
        if (nonAscii == 0) {
            narrow32(units, out);
            out += kGroup;
        } else if (fromU800 == 0) {
            out += encodeTwoByte(group, nonAscii, out, true);
        } else if (anySurrogates(units) != 0) {
            // Lone surrogates are U+FFFD, three bytes like the units from
            // U+0800 they are counted among, and the group goes on as one
            // without them, with the next where that has no pair either;
            // pairs go the other way.
            const std::uint32_t nextLow = surrogates(next, 0xDC00);
            if (mayPair(surrogates(units, 0xD800), surrogates(units, 0xDC00), nextLow)) {
                return;
            }
            const __m512i bmp = withoutSurrogates(units);
            // The unit after the next group is not loaded: it may be low.
            if (!mayPair(surrogates(next, 0xD800), nextLow, 1) && outEnd - out >= 192) {
                out += encodeBmp64(bmp, nonAscii, fromU800, withoutSurrogates(next), nextNonAscii,
                                   nextFromU800, out);
                p += 2 * kGroup;
                continue;
            }
            out += encodeBmp({bmp, _mm512_setzero_si512(), kGroup, kGroup + 1}, nonAscii, fromU800,
                             out, true);
        } else if (fromU800 == ~std::uint32_t{0}) {
            encodeThreeByteOnly(units, out);
            // CJK text: two such groups a step.
            if (nextFromU800 == ~std::uint32_t{0} && anySurrogates(next) == 0 &&
                outEnd - out >= 192) {
                encodeThreeByteOnly(next, out + 96);
                p += 2 * kGroup;
                out += 192;
                continue;
            }
            out += 96;
        } else {
            // Two groups where the first is of mixed widths, as Devanagari
            // or CJK text with spaces or Latin letters makes, go as one, in
            // three compresses: apart they take four, or two and a permute
            // where the second is all three-byte. Telling those apart cost
            // more than it saved.
            if (anySurrogates(next) == 0 && outEnd - out >= 192) {
                out +=
                    encodeBmp64(units, nonAscii, fromU800, next, nextNonAscii, nextFromU800, out);
                p += 2 * kGroup;
                continue;
            }
            out += encodeBmp(group, nonAscii, fromU800, out, true);
        }
        p += kGroup;
    }
}

// Converts a group with surrogates, `nonAscii` and `fromU800` its masks from
// U+0080 and from U+0800, and moves p and out past it; false where the
// output has no space for it. `carriedLow` says whether the group's first
// unit is the low half of a pair begun in the group before, and is set for
// the next group.
VDI_AVX512_INLINE bool convertSurrogates(Group& group, const char16_t*& p, unsigned char*& out,
                                         const unsigned char* outEnd, std::uint32_t nonAscii,
                                         std::uint32_t fromU800,
                                         std::uint32_t& carriedLow) noexcept {
    const auto space = static_cast<std::size_t>(outEnd - out);
    const bool wholeStores = space >= 128;  // a group writes at most 128 bytes
    loadNext(group, p);
    const Classes classes = classify(group, carriedLow);
    if ((classes.pairHigh | classes.pairLow) == 0) {
        // Lone surrogates only: each is U+FFFD, three bytes like the
        // units from U+0800 it is counted among.
        Group replaced = group;
        replaced.units = _mm512_mask_mov_epi16(group.units, classes.lone,
                                               _mm512_set1_epi16(static_cast<short>(0xFFFD)));
        if (space < group.count + popcount(nonAscii) + popcount(fromU800)) {
            return false;
        }
        out += encodeBmp(replaced, nonAscii, fromU800, out, wholeStores);
        carriedLow = 0;
        p += group.count;
        return true;
    }
    // A group of pairs only, as emoji text has it: from its first unit,
    // or from its second where the first ends a pair.
    if (group.count == kGroup && wholeStores &&
        ((classes.pairHigh == 0x55555555 && carriedLow == 0) ||
         (classes.pairHigh == 0xAAAAAAAA && carriedLow != 0))) {
        encodePairRun(carriedLow == 0 ? group.units : group.next, out);
        out += 64;
        carriedLow = classes.pairHigh >> 31;
        p += kGroup;
        return true;
    }
    // What this group writes: a pair's four bytes where its high half
    // is, none where its low half is, even across groups.
    const std::size_t needed = group.count + popcount(classes.nonAscii) +
                               popcount(classes.fromU800) + popcount(classes.pairHigh) -
                               3 * popcount(classes.pairLow);
    if (space < needed) {
        return false;
    }
    out += encode16<0>(group, classes, out, wholeStores);
    if (group.count > 16) {
        out += encode16<1>(group, classes, out, wholeStores);
    }
    carriedLow = classes.pairHigh >> 31;
    p += group.count;
    return true;
}

// A group of a short text, whose output has space for its whole stores:
// its path chosen as the converting loop chooses it, with none of the
// loop's checks of space or of the text ahead. `carriedLow` as for
// convertSurrogates. Returns the bytes written.
VDI_AVX512_INLINE std::size_t convertShortGroup(const char16_t* p, const char16_t* end,
                                                unsigned char* out, std::uint32_t& carriedLow,
                                                Least& least) noexcept {
    Group group = load(p, end);
    least.see(group);
    const std::uint32_t nonAscii = atLeast(group.units, 0x80);
    if (nonAscii == 0) {
        narrow32(group.units, out);
        carriedLow = 0;
        return group.count;
    }
    const std::uint32_t fromU800 = atLeast(group.units, 0x800);
    if (fromU800 == 0) {
        carriedLow = 0;
        return encodeTwoByte(group, nonAscii, out, true);
    }
    if (anySurrogates(group.units) == 0) {
        carriedLow = 0;
        if (fromU800 == ~std::uint32_t{0}) {
            encodeThreeByteOnly(group.units, out);
            return 3 * kGroup;
        }
        return encodeBmp(group, nonAscii, fromU800, out, true);
    }
    loadNext(group, p);
    const Classes classes = classify(group, carriedLow);
    const bool carried = carriedLow != 0;
    carriedLow = classes.pairHigh >> 31;
    // A group of pairs only, as emoji text has it (see convertSurrogates),
    // the last group of a text shorter.
    const auto in = static_cast<std::uint32_t>(lowBits(group.count));
    if ((classes.pairHigh | classes.pairLow) == in &&
        classes.pairHigh == ((carried ? 0xAAAAAAAA : 0x55555555) & in)) {
        encodePairRun(carried ? group.next : group.units, out);
        return 4 * popcount(classes.pairHigh);
    }
    if ((classes.pairHigh | classes.pairLow) == 0) {
        group.units = _mm512_mask_mov_epi16(group.units, classes.lone,
                                            _mm512_set1_epi16(static_cast<short>(0xFFFD)));
        return encodeBmp(group, nonAscii, fromU800, out, true);
    }
    std::size_t bytes = encode16<0>(group, classes, out, true);
    if (group.count > 16) {
        bytes += encode16<1>(group, classes, out + bytes, true);
    }
    return bytes;
}

// The output space past a text's longest result that its groups' whole
// stores take: a group stores at most 128 bytes from its first byte.
constexpr std::size_t kGroupStores = 128;
// And that two groups' whole stores take, as the converting loop writes
// them: at most 192 bytes from the first byte of the two.
constexpr std::size_t kPairStores = 192;
static_assert(kPairStores <= paths::kStoreRoom, "a one-pass buffer has space for the path");
static_assert(paths::kAvx512ByGroupUnits % kGroup == 0, "the path takes whole groups");

// A text with surrogates of up to paths::kAvx512ByGroupUnits units, with
// output space for its longest result and a group's whole stores after it,
// a group at a time, each on its own path.
VDI_AVX512 VDI_NOINLINE std::size_t convertGroupByGroup(const char16_t* p, std::size_t count,
                                                        unsigned char* out,
                                                        bool& zeroFree) noexcept {
    const char16_t* const end = p + count;
    std::uint32_t carriedLow = 0;
    std::size_t bytes = 0;
    Least least;
    for (; p < end; p += kGroup) {
        bytes += convertShortGroup(p, end, out + bytes, carriedLow, least);
    }
    zeroFree = least.zeroFree();
    return bytes;
}

// The converting loop, for a text longer than the short path's or whose
// output has less space. Not inlined, so that a short text takes none of
// its setup. Every unit it converts goes through `least`, which says at
// the text's end whether one was zero; a refused conversion says false.
VDI_AT_PAGE VDI_AVX512 VDI_NOINLINE std::size_t convertLoop(const char16_t* p, std::size_t count,
                                                            unsigned char* dst,
                                                            std::size_t capacity,
                                                            bool& zeroFree) noexcept {
    zeroFree = false;
    Least least;
    const char16_t* const end = p + count;
    unsigned char* out = dst;
    unsigned char* const outEnd = dst + capacity;
    // Whether the group's first unit is the low half of a pair begun in the
    // group before.
    std::uint32_t carriedLow = 0;
    // Whether to try the fast path: not right after a group with
    // surrogates, as the next one likely has them too.
    bool fast = true;
    while (p < end) {
        if (fast && carriedLow == 0) {
            convertWithoutPairs(p, end, out, outEnd, least);
            if (p == end) {
                break;
            }
        }
        // A group with surrogate pairs, or one of the last.
        fast = true;
        prefetch(p, out);
        const auto space = static_cast<std::size_t>(outEnd - out);
        // A group writes at most 128 bytes, its whole stores included.
        const bool wholeStores = space >= 128;
        Group group = load(p, end);
        least.see(group);
        const std::uint32_t nonAscii = atLeast(group.units, 0x80);
        if (nonAscii == 0) {
            // ASCII: 64 units a step where the next 32 are ASCII too.
            if (end - p > 64 && space >= 64) {
                const __m512i next = _mm512_loadu_si512(p + 32);
                least.see(next);
                if (atLeast(next, 0x80) == 0) {
                    narrow64(group.units, next, out);
                    p += 64;
                    out += 64;
                    carriedLow = 0;
                    continue;
                }
            }
            if (space < group.count) {
                return 0;
            }
            storeBytes(out, _mm512_castsi256_si512(_mm512_cvtepi16_epi8(group.units)), group.count);
            out += group.count;
            p += group.count;
            carriedLow = 0;
            continue;
        }
        const std::uint32_t fromU800 = atLeast(group.units, 0x800);
        if (fromU800 == 0) {
            if (space < group.count + popcount(nonAscii)) {
                return 0;
            }
            out += encodeTwoByte(group, nonAscii, out, wholeStores);
            p += group.count;
            carriedLow = 0;
            continue;
        }
        const std::uint32_t anySurrogate = anySurrogates(group.units);
        if (fromU800 == ~std::uint32_t{0} && anySurrogate == 0 && space >= 96) {
            encodeThreeByteOnly(group.units, out);
            out += 96;
            p += kGroup;
            carriedLow = 0;
            continue;
        }
        if (anySurrogate == 0) {
            if (space < group.count + popcount(nonAscii) + popcount(fromU800)) {
                return 0;
            }
            out += encodeBmp(group, nonAscii, fromU800, out, wholeStores);
            p += group.count;
            continue;
        }
        fast = false;
        if (!convertSurrogates(group, p, out, outEnd, nonAscii, fromU800, carriedLow)) {
            return 0;
        }
    }
    zeroFree = least.zeroFree();
    return static_cast<std::size_t>(out - dst);
}

// A text with surrogates of two groups, each on its own path, without the
// group loop: for two, its constants loaded ahead cost more than they
// save.
VDI_AVX512 VDI_NOINLINE std::size_t convertTwoGroups(const char16_t* p, std::size_t count,
                                                     unsigned char* out, bool& zeroFree) noexcept {
    const char16_t* const end = p + count;
    std::uint32_t carriedLow = 0;
    Least least;
    const std::size_t first = convertShortGroup(p, end, out, carriedLow, least);
    const std::size_t bytes =
        first + convertShortGroup(p + kGroup, end, out + first, carriedLow, least);
    zeroFree = least.zeroFree();
    return bytes;
}

// Texts of up to this many groups take each group on its own path; longer
// ones, of up to paths::kAvx512ByGroupUnits, two groups at a time where
// they mix widths.
constexpr std::size_t kFewGroups = 4;
constexpr std::size_t kSeveralGroups = paths::kAvx512ByGroupUnits / kGroup;

// A text of up to `groups` groups, the first `whole` of them whole, with
// output space for its longest result and the whole stores after it (of a
// group, kGroupStores, or of two where there are more than kFewGroups,
// kPairStores):
// loaded at once, the others with masks, and told apart as a whole, so
// that text all ASCII, all below U+0800, or without surrogates takes each
// group on its path with no test of the text's end, and one of them only
// where the text mixes them; text with surrogates goes a group at a time.
// More than kFewGroups go two at a time where they mix widths, as the
// converting loop takes them.
template <std::size_t whole, std::size_t groups>
VDI_AVX512_INLINE std::size_t convertGroups(const char16_t* p, std::size_t count,
                                            unsigned char* out, bool& zeroFree) noexcept {
    static_assert(whole < groups && groups <= kSeveralGroups, "a short text of registers");
    static_assert(groups <= kFewGroups || groups % 2 == 0, "two groups at a time");
    __m512i units[groups];
    std::uint32_t in[groups];    // bit i: unit i of the group is in the text
    std::size_t inText[groups];  // the group's units in the text
    VDI_UNROLL(8)                // kSeveralGroups
    for (std::size_t g = 0; g < whole; ++g) {
        units[g] = _mm512_loadu_si512(p + kGroup * g);
        in[g] = ~std::uint32_t{0};
        inText[g] = kGroup;
    }
    VDI_UNROLL(8)
    for (std::size_t g = whole; g < groups; ++g) {
        // Group `whole` holds units of the text, and the text ends within
        // the last group.
        const std::size_t left = g == whole || count > kGroup * g ? count - kGroup * g : 0;
        inText[g] = g + 1 == groups || left < kGroup ? left : kGroup;
        in[g] = static_cast<std::uint32_t>(lowBits(inText[g]));
        units[g] = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(in[g]), p + kGroup * g);
    }
    std::uint32_t zeros = 0;
    __m512i widest = units[0];
    VDI_UNROLL(8)
    for (std::size_t g = 0; g < groups; ++g) {
        zeros |= _mm512_mask_cmpeq_epi16_mask(static_cast<__mmask32>(in[g]), units[g],
                                              _mm512_setzero_si512());
        widest = _mm512_max_epu16(widest, units[g]);
    }
    zeroFree = zeros == 0;
    if (atLeast(widest, 0x80) == 0) {
        VDI_UNROLL(8)
        for (std::size_t g = 0; g < groups; ++g) {
            narrow32(units[g], out + kGroup * g);
        }
        return count;
    }
    std::size_t bytes = 0;
    if (atLeast(widest, 0x800) == 0) {
        VDI_UNROLL(8)
        for (std::size_t g = 0; g < groups; ++g) {
            bytes += encodeTwoByte(loaded(units[g], inText[g]), atLeast(units[g], 0x80),
                                   out + bytes, true);
        }
        return bytes;
    }
    std::uint32_t anySurrogate = 0;
    VDI_UNROLL(8)
    for (std::size_t g = 0; g < groups; ++g) {
        anySurrogate |= anySurrogates(units[g]);
    }
    if (anySurrogate != 0) {
        return groups == 2 && whole == 1 ? convertTwoGroups(p, count, out, zeroFree)
                                         : convertGroupByGroup(p, count, out, zeroFree);
    }
    if constexpr (groups > kFewGroups) {
        VDI_UNROLL(4)  // kSeveralGroups / 2
        for (std::size_t g = 0; g < groups; g += 2) {
            const std::uint32_t nonAscii = atLeast(units[g], 0x80);
            const std::uint32_t nextNonAscii = atLeast(units[g + 1], 0x80);
            if ((nonAscii | nextNonAscii) == 0) {
                narrow32(units[g], out + bytes);
                narrow32(units[g + 1], out + bytes + inText[g]);
                bytes += inText[g] + inText[g + 1];
                continue;
            }
            const std::uint32_t fromU800 = atLeast(units[g], 0x800);
            const std::uint32_t nextFromU800 = atLeast(units[g + 1], 0x800);
            if (fromU800 == in[g] && nextFromU800 == in[g + 1]) {
                // Zeros past the text take three bytes each after its own.
                encodeThreeByteOnly(units[g], out + bytes);
                encodeThreeByteOnly(units[g + 1], out + bytes + 3 * inText[g]);
                bytes += 3 * (inText[g] + inText[g + 1]);
                continue;
            }
            if (inText[g + 1] == 0) {
                bytes +=
                    encodeBmp(loaded(units[g], inText[g]), nonAscii, fromU800, out + bytes, true);
                continue;
            }
            // Each unit past the text is one zero byte after its own.
            bytes += encodeBmp64(units[g], nonAscii, fromU800, units[g + 1], nextNonAscii,
                                 nextFromU800, out + bytes) -
                     (2 * kGroup - inText[g] - inText[g + 1]);
        }
        return bytes;
    }
    VDI_UNROLL(4)  // kFewGroups
    for (std::size_t g = 0; g < groups; ++g) {
        const std::uint32_t fromU800 = atLeast(units[g], 0x800);
        if (fromU800 == in[g]) {
            // Zeros past the text take three bytes each after its own.
            encodeThreeByteOnly(units[g], out + bytes);
            bytes += 3 * inText[g];
            continue;
        }
        const std::uint32_t nonAscii = atLeast(units[g], 0x80);
        if (nonAscii == 0) {
            narrow32(units[g], out + bytes);
            bytes += inText[g];
            continue;
        }
        bytes += encodeBmp(loaded(units[g], inText[g]), nonAscii, fromU800, out + bytes, true);
    }
    return bytes;
}

// A text of two to kFewGroups groups, each but the last whole
// (convertGroups). Not inlined: its paths hold four groups' registers,
// which a text of one group would save and restore.
VDI_AVX512 VDI_NOINLINE std::size_t convertFewGroups(const char16_t* p, std::size_t count,
                                                     unsigned char* out, bool& zeroFree) noexcept {
    static_assert(kFewGroups == 4, "a case for each number of groups");
    switch ((count - 1) / kGroup) {
        case 1:
            return convertGroups<1, 2>(p, count, out, zeroFree);
        case 2:
            return convertGroups<2, 3>(p, count, out, zeroFree);
        default:
            return convertGroups<3, 4>(p, count, out, zeroFree);
    }
}

// A longer text of up to kSeveralGroups groups, whose output has space for
// two groups' whole stores after its longest result, in two sizes, each
// with its first kFewGroups or more groups whole. Not inlined, for the
// same reason, and so that shorter texts keep their code as it was.
VDI_AVX512 VDI_NOINLINE std::size_t convertSeveralGroups(const char16_t* p, std::size_t count,
                                                         unsigned char* out,
                                                         bool& zeroFree) noexcept {
    static_assert(kSeveralGroups == 8, "a size for each two more groups");
    return count <= 6 * kGroup ? convertGroups<4, 6>(p, count, out, zeroFree)
                               : convertGroups<6, 8>(p, count, out, zeroFree);
}

}  // namespace

VDI_AVX512 std::size_t Kernel::utf8Length(const char16_t* p, std::size_t count,
                                          bool& zeroFree) noexcept {
    VDI_ASSERT(count != 0);
    const char16_t* const end = p + count;
    // A byte a unit, one more from U+0080, another from U+0800; a pair
    // takes four bytes, not the six its two units would count.
    std::size_t bytes = count;
    // The smallest units of the steps say whether one is zero; the last
    // unit falls in the rest, which is never empty.
    __m512i least = _mm512_set1_epi16(-1);
    // Sixty-four units a step, ASCII skipped whole.
    for (; end - p > 64; p += 64) {
        prefetch(p);
        const __m512i low = _mm512_loadu_si512(p);
        const __m512i high = _mm512_loadu_si512(p + 32);
        least = _mm512_min_epu16(least, _mm512_min_epu16(low, high));
        // The step's masks as one: text that mixes ASCII and two-byte
        // groups takes no branch on each group's kind.
        const std::uint64_t nonAscii = bothGroups(atLeast(low, 0x80), atLeast(high, 0x80));
        if (nonAscii == 0) {
            continue;
        }
        bytes += popcount(nonAscii);
        const std::uint64_t fromU800 = bothGroups(atLeast(low, 0x800), atLeast(high, 0x800));
        if (fromU800 != 0) {
            bytes += popcount(fromU800);
            if ((surrogates(low, 0xD800) | surrogates(high, 0xD800)) != 0) {
                bytes -= pairSavings(low, p, end) + pairSavings(high, p + kGroup, end);
            }
        }
    }
    zeroFree = _mm512_cmpeq_epi16_mask(least, _mm512_setzero_si512()) == 0 &&
               Kernel::Runs::zeroFree(p, static_cast<std::size_t>(end - p) - 1);
    // The last units, masked loads a group at a time.
    while (p < end) {
        const Group group = load(p, end);
        if (const std::uint32_t nonAscii = atLeast(group.units, 0x80); nonAscii != 0) {
            bytes += extraBytes(group.units, nonAscii, p, end);
        }
        p += group.count;
    }
    return bytes;
}

// A text of one group, as names are, with output space for its whole
// stores, on that group's path, before any loop is set up; of up to
// paths::kAvx512ByGroupUnits, its groups loaded at once and told apart as
// a whole (convertFewGroups, convertSeveralGroups); any other through the
// converting loop.
VDI_AT_PAGE VDI_AVX512 std::size_t Kernel::utf16ToUtf8(const char16_t* p, std::size_t count,
                                                       unsigned char* dst, std::size_t capacity,
                                                       bool& zeroFree) noexcept {
    VDI_ASSERT(count != 0);
    if (paths::avx512ByGroup(count) && capacity >= 3 * count + kGroupStores) {
        if (count <= kGroup) {
            std::uint32_t carriedLow = 0;
            Least least;
            const std::size_t bytes = convertShortGroup(p, p + count, dst, carriedLow, least);
            zeroFree = least.zeroFree();
            return bytes;
        }
        if (count <= kFewGroups * kGroup) {
            return convertFewGroups(p, count, dst, zeroFree);
        }
        if (capacity >= 3 * count + kPairStores) {
            return convertSeveralGroups(p, count, dst, zeroFree);
        }
    }
    return convertLoop(p, count, dst, capacity, zeroFree);
}

}  // namespace vdi::utf::avx512
#endif
