// The vector kernels' UTF-8 to UTF-16 conversion, written once for every
// register width: the passes over the text, a chunk of 64 bytes a step, and
// the steps over chunks with faults. Each kernel gives them its `Steps`: its
// chunk in registers, a thin wrapper of its loads, comparisons and stores,
// and the steps whose instructions differ from kernel to kernel
// (validation, decoding, and the paths for well-formed text).
//
// A kernel's file defines VDI_KERNEL and VDI_KERNEL_INLINE, its target
// attribute and its always-inline form, then includes this header, so that
// these steps are compiled for its instructions. They are in an unnamed
// namespace: each kernel's file has its own.
//
// The kernel's Bytes, a register of bytes, has operators &, |, ^ and + (a
// byte at a time), and zero(), splat(byte), minusSaturated(amount),
// highNibbles(), lowNibbles(), table(sixteen entries) and lookUp(table,
// index), a byte of the table for each byte of the index.
//
// Steps has:
//   Counter               the counting pass's lookups (vector/Utf8Counting.h):
//     Counter::make()         the tables in registers
//     Counter::kStep          the bytes a step takes, two registers of them
//     index(p)                the lookups' index of the register at p
//     unitsOf(index), tallyOf(index)   their lookups
//     last(p, left)           the CountSums of the last `left` bytes, fewer
//                             than kStep, where kMaskedLastChunks
//     Counter::sum(lanes)     the sum of a register's byte lanes
//   Chunk                 64 bytes in registers:
//     Chunk::load(p)          the 64 bytes at p
//     isAscii()               whether none is from 0x80
//     from(bound)             bit i: byte i is `bound` (0x80 or more) or above
//     equal(value)            bit i: byte i is `value`
//     sequenceStarts()        bit i: byte i is no continuation byte
//     fourByteLeads()         bit i: byte i is F0 or above
//     widen(p, out)           stores the units of the chunk at p, all ASCII
//   kReadPast             how many bytes past a chunk its decoding reads
//   kOutputSpace          the output space a chunk's whole stores need
//   and, where they are not those of Defaults below:
//   kMeasureFirstChunk    whether measureWellFormed may take the first chunk
//   kWellFormedPath       whether convertWellFormed has a path of its own
//   kMaskedLastChunks     whether convertLastChunks takes the last bytes
//   kShortText            the longest text convertShort may take (0: it has
//                         none), and kPaddedShortest, the shortest of those
//                         it leaves that the padded copy takes (shorter ones
//                         go a sequence at a time)
//   convertShort(p, size, dst, capacity, written)
//                         converts a text of at most kShortText bytes where
//                         it can; false, and nothing written, where not
//   faults<converting>(p, chunk)
//                         bit i: a fault shows at byte i of the chunk at p,
//                         judged as starting at a sequence; for the
//                         converting pass where `converting`
//   decodeChunk(p, chunk, starts, fours, limit, out)
//                         decodes the sequences that start before `limit`,
//                         each ending within it; returns the bytes decoded
//   decodeReplacing(p, chunk, keep, replaced, limit, out)
//                         decodes the sequences that start at the bytes of
//                         `keep`, all before `limit` and none of four bytes,
//                         those in `replaced` as U+FFFD; returns the units
//   measureFaultyChunk(p, chunk)   restartUnits, inlined or not
//   measureWellFormed(p, end)      the measuring pass's path for well-formed
//                         text: from a sequence start, chunks at fixed
//                         steps while they have no fault; returns their
//                         units, with p moved back to the lead of the
//                         sequence their end cuts
//   convertWellFormed(p, end, out, outEnd)    the converting pass's path
//                         for well-formed text, where kWellFormedPath
//   convertLastChunks(p, end, out, outEnd)    where kMaskedLastChunks
#pragma once

#include "utf/sequence/Utf8Decoding.h"
#include "utf/vector/LowBits.h"
#include "utf/vector/PaddedTail.h"
#include "utf/vector/Prefetch.h"
#include "utf/vector/Utf8Chunks.h"
#include "utf/vector/Utf8Counting.h"
#include "utf/vector/Utf8ValidationTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if !defined(VDI_KERNEL) || !defined(VDI_KERNEL_INLINE)
#error "a kernel's file defines VDI_KERNEL and VDI_KERNEL_INLINE before it includes this header"
#endif

namespace vdi::utf::steps {
namespace {

using chunk::kChunk;

// What a kernel's Steps has unless it says otherwise.
struct Defaults {
    static constexpr std::size_t kShortText = 0;
    static constexpr bool kMeasureFirstChunk = true;
    static constexpr bool kWellFormedPath = false;
    static constexpr bool kMaskedLastChunks = false;
};

// Nonzero bytes where `input` breaks UTF-8, `prev1` to `prev3` being it
// moved up by one to three bytes, the bytes before it in front: the nibble
// lookups of Utf8ValidationTables.h. A sequence cut short by the end of
// `input` is not a fault here.
template <typename Bytes>
VDI_KERNEL_INLINE Bytes faultBytes(Bytes input, Bytes prev1, Bytes prev2, Bytes prev3) noexcept {
    namespace v = validation;
    const Bytes single = Bytes::lookUp(Bytes::table(v::kByte1High), prev1.highNibbles()) &
                         Bytes::lookUp(Bytes::table(v::kByte1Low), prev1.lowNibbles()) &
                         Bytes::lookUp(Bytes::table(v::kByte2High), input.highNibbles());
    // The second and third byte after a lead of three or four bytes must be
    // continuations: their 0x80 bit cancels the twoConts fault.
    const Bytes mustContinue =
        (prev2.minusSaturated(v::kThreeByteLeadBias) | prev3.minusSaturated(v::kFourByteLeadBias)) &
        Bytes::splat(v::twoConts);
    return mustContinue ^ single;
}

// The counting pass's sums of lookups, in byte lanes.
template <typename Bytes>
struct CountSums {
    Bytes units;
    Bytes tally;
};

// The byte classes of a chunk that chunk::restartsOf takes.
template <typename Chunk>
VDI_KERNEL_INLINE chunk::ByteClasses classesOf(const Chunk& chunk) noexcept {
    chunk::ByteClasses c{};
    c.continuations = ~chunk.sequenceStarts();
    c.ascii = ~chunk.from(0x80);
    c.fromC2 = chunk.from(0xC2);
    c.fromE0 = chunk.from(0xE0);
    c.fromF0 = chunk.from(0xF0);
    c.fromF5 = chunk.from(0xF5);
    c.fromA0 = chunk.from(0xA0);
    c.from90 = chunk.from(0x90);
    c.isE0 = chunk.equal(0xE0);
    c.isED = chunk.equal(0xED);
    c.isF0 = chunk.equal(0xF0);
    c.isF4 = chunk.equal(0xF4);
    return c;
}

// The UTF-16 length of a chunk with faults that starts where the decoding
// starts a sequence, its bytes before its last restart (chunk::restartsOf):
// a unit for every restart (U+FFFD where it starts no whole sequence),
// another for every whole four-byte sequence. Moves p to that restart.
template <typename Chunk>
VDI_KERNEL_INLINE std::size_t restartUnits(const unsigned char*& p, const Chunk& chunk) noexcept {
    const chunk::Restarts r = chunk::restartsOf(classesOf(chunk));
    p += r.last;
    return static_cast<std::size_t>(bitCount((r.all | r.fourth) & lowBits(r.last)));
}

// Decodes such a chunk's bytes before its last restart, where it has no
// whole four-byte sequence: each restart that begins no whole sequence is
// U+FFFD. Moves p to that restart; false, and nothing done, where it has one.
template <typename S>
VDI_KERNEL_INLINE bool convertFaultyChunk(const unsigned char*& p, const typename S::Chunk& chunk,
                                          char16_t*& out) noexcept {
    const chunk::Restarts r = chunk::restartsOf(classesOf(chunk));
    const std::uint64_t taken = lowBits(r.last);
    if ((r.fourth & taken) != 0) {
        return false;
    }
    const std::uint64_t keep = r.all & taken;
    out += S::decodeReplacing(p, chunk, keep, keep & ~r.whole, r.last, out);
    p += r.last;
    return true;
}

// The measuring pass: the path for well-formed text while it lasts, then a
// chunk with faults and the one after it, until fewer than a chunk's bytes
// are left, which go a sequence at a time.
template <typename S, typename Runs>
VDI_KERNEL_INLINE std::size_t utf16Length(const unsigned char* p, std::size_t size) noexcept {
    const unsigned char* const end = p + size;
    std::size_t units = 0;
    // Whether the path may take the next chunk: after one without faults.
    bool fast = S::kMeasureFirstChunk;
    while (static_cast<std::size_t>(end - p) >= kChunk) {
        if (fast) {
            units += S::measureWellFormed(p, end);
            if (static_cast<std::size_t>(end - p) < kChunk) {
                break;
            }
        }
        prefetch(p);
        const auto chunk = S::Chunk::load(p);
        if (chunk.isAscii()) {
            units += kChunk;
            p += kChunk;
            fast = true;
            continue;
        }
        // Faults, few or dense, in the registers: a sequence at a time would
        // cost more even for one.
        const std::uint64_t faults = S::template faults<false>(p, chunk);
        fast = faults == 0;
        units += fast ? chunk::measureChunk(p, chunk.sequenceStarts(), chunk.fourByteLeads())
                      : S::measureFaultyChunk(p, chunk);
    }
    return units + measureUtf8<Runs>(p, end);
}

// The counting pass: the lookups of steps of Counter::kStep bytes added in
// byte lanes for as many steps as the lanes hold, then summed and the
// tally judged. The last bytes are loaded with masks where the kernel can,
// and the lanes past them look up nothing; else they go a byte at a time.
template <typename S>
VDI_KERNEL_INLINE counting::Count utf16Count(const unsigned char* p, std::size_t size) noexcept {
    using Counter = typename S::Counter;
    const unsigned char* const end = p + size;
    const Counter counter = Counter::make();
    constexpr std::size_t kLeast = S::kMaskedLastChunks ? 1 : Counter::kStep;
    counting::Count count;
    while (static_cast<std::size_t>(end - p) >= kLeast) {
        const auto left = static_cast<std::size_t>(end - p);
        const std::size_t steps = std::min(left / Counter::kStep, counting::kLaneAdds / 2);
        using Bytes = decltype(counter.index(p));
        CountSums<Bytes> sums{Bytes::zero(), Bytes::zero()};
        for (std::size_t i = 0; i < steps; ++i, p += Counter::kStep) {
            const Bytes first = counter.index(p);
            const Bytes second = counter.index(p + Counter::kStep / 2);
            sums.units = sums.units + (counter.unitsOf(first) + counter.unitsOf(second));
            sums.tally = sums.tally + (counter.tallyOf(first) + counter.tallyOf(second));
        }
        if constexpr (S::kMaskedLastChunks) {
            if (steps == 0) {
                sums = counter.last(p, left);
                p = end;
            }
        }
        count.units += Counter::sum(sums.units.v);
        count.biasedTally += Counter::sum(sums.tally.v);
        count.bytes = size - static_cast<std::size_t>(end - p);
        if (!count.mayBeWellFormed()) {
            return count;
        }
    }
    count.add(p, end);
    return count;
}

// The converting pass: chunks while the text and the result have room for
// their whole loads and stores. Returns with p at a sequence start.
template <typename S>
VDI_KERNEL_INLINE void convertChunks(const unsigned char*& p, const unsigned char* end,
                                     char16_t*& out, char16_t* outEnd) noexcept {
    // Whether to try the path for well-formed text: not right after a chunk
    // with four-byte sequences, as the next one likely has them too. Faults
    // come alone more often than not.
    bool fast = true;
    // The condition is written out in full: as a function of its own, it
    // cost AVX2 the registers that keep its constants out of the loop.
    while (static_cast<std::size_t>(end - p) >= kChunk + S::kReadPast &&
           static_cast<std::size_t>(outEnd - out) >= S::kOutputSpace) {
        if constexpr (S::kWellFormedPath) {
            if (fast) {
                S::convertWellFormed(p, end, out, outEnd);
                if (static_cast<std::size_t>(end - p) < kChunk + S::kReadPast ||
                    static_cast<std::size_t>(outEnd - out) < S::kOutputSpace) {
                    break;
                }
            }
        }
        prefetch(p, out);
        const auto chunk = S::Chunk::load(p);
        if (chunk.isAscii()) {
            chunk.widen(p, out);
            p += kChunk;
            out += kChunk;
            fast = true;
            continue;
        }
        // The masks in the order that keeps fewest registers live across the
        // chunks with faults, which matters to AVX2's sixteen.
        const std::uint64_t faults = S::template faults<true>(p, chunk);
        if constexpr (S::kWellFormedPath) {
            fast = chunk.fourByteLeads() == 0;
        }
        // Without faults, on a path of its own: sharing its decoding with
        // the steps over faults cost AVX2 registers in the loop.
        if (faults == 0) {
            const std::uint64_t starts = chunk.sequenceStarts();
            p += S::decodeChunk(p, chunk, starts, chunk.fourByteLeads(),
                                chunk::wellFormedBytes(p, starts, 0), out);
            continue;
        }
        if (convertFaultyChunk<S>(p, chunk, out)) {
            continue;
        }
        // Faults beside four-byte sequences: the well-formed bytes before
        // the first, then a sequence at a time past the last.
        const std::uint64_t starts = chunk.sequenceStarts();
        const unsigned char* const chunkStart = p;
        p += S::decodeChunk(p, chunk, starts, chunk.fourByteLeads(),
                            chunk::wellFormedBytes(p, starts, faults), out);
        chunk::stepPastFaults(p, chunkStart, faults, end, [&](char32_t codePoint) {
            appendUtf16(codePoint, out, outEnd);  // kOutputSpace leaves space
        });
    }
}

// convertChunks as tail::convertPadded calls it, over the last bytes.
template <typename S>
struct TailLoop {
    using Shape = tail::Utf8ToUtf16Shape<kChunk + S::kReadPast, S::kOutputSpace>;
    VDI_KERNEL void operator()(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                               char16_t* outEnd) const noexcept {
        convertChunks<S>(p, end, out, outEnd);
    }
};

// The conversion: the chunks, the last ones masked where the kernel can,
// and what they leave over a padded copy. A kernel with a path of its own
// for short texts takes them first; what that path does not take, it
// takes as the kernel would without it (the shortest a sequence at a
// time, over Runs).
template <typename S, typename Runs>
VDI_KERNEL_INLINE std::size_t utf8ToUtf16(const unsigned char* p, std::size_t size, char16_t* dst,
                                          std::size_t capacity) noexcept {
    const unsigned char* const end = p + size;
    char16_t* out = dst;
    char16_t* const outEnd = dst + capacity;
    if constexpr (S::kShortText != 0) {
        if (size <= S::kShortText) {
            std::size_t written = 0;
            if (S::convertShort(p, size, dst, capacity, written)) {
                return written;
            }
            if (size < S::kPaddedShortest) {
                return decodeUtf8<Runs>(p, end, out, outEnd) ? static_cast<std::size_t>(out - dst)
                                                             : 0;
            }
        }
    }
    convertChunks<S>(p, end, out, outEnd);
    if constexpr (S::kMaskedLastChunks) {
        S::convertLastChunks(p, end, out, outEnd);
    }
    // What is left (faults, or output space running short): more than
    // kLongest bytes only where the result has room for fewer units than a
    // third of them, the fewest they can take. The tail takes copies of p
    // and out: were their addresses taken, the loops above would keep them
    // in memory rather than in registers.
    const unsigned char* rest = p;
    char16_t* last = out;
    return tail::convertPadded<typename TailLoop<S>::Shape>(rest, end, last, outEnd, TailLoop<S>{})
               ? static_cast<std::size_t>(last - dst)
               : 0;
}

}  // namespace
}  // namespace vdi::utf::steps

// Defines the kernel's UTF-8 entries (VDI_UTF_VECTOR_KERNEL_ENTRIES) over
// its Steps, in its namespace.
#define VDI_UTF8_TO_UTF16_ENTRIES                                                              \
    VDI_KERNEL std::size_t Kernel::utf16Length(const unsigned char* p,                         \
                                               std::size_t size) noexcept {                    \
        return steps::utf16Length<Steps, Runs>(p, size);                                       \
    }                                                                                          \
    VDI_KERNEL counting::Count Kernel::utf16Count(const unsigned char* p,                      \
                                                  std::size_t size) noexcept {                 \
        return steps::utf16Count<Steps>(p, size);                                              \
    }                                                                                          \
    VDI_KERNEL std::size_t Kernel::utf8ToUtf16(const unsigned char* p, std::size_t size,       \
                                               char16_t* dst, std::size_t capacity) noexcept { \
        return steps::utf8ToUtf16<Steps, Runs>(p, size, dst, capacity);                        \
    }
