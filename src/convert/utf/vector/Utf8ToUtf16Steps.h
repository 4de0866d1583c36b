// The vector kernels' UTF-8 to UTF-16 passes, written once over a kernel's
// registers: what every kernel does the same way. The counting pass, the
// measuring pass, the step over one chunk (widened where ASCII, decoded
// where well-formed, else with its faults), the steps over chunks with
// faults, and the padded tail. What a kernel does its own way (its loop of
// chunks, its path for well-formed text, short texts, masked last chunks)
// is its own function in its own folder, over these steps.
//
// What the passes take of a kernel, its `Steps`, is listed and checked in
// Utf8KernelContract.h. A kernel's file defines VDI_KERNEL and
// VDI_KERNEL_INLINE, its target attribute and its always-inline form, then
// includes this header, so that these steps are compiled for its
// instructions; so it is included once by each kernel's file, and never
// from a header. They are in an unnamed namespace: each kernel's file has
// its own.

#include "utf/sequence/Utf8Decoding.h"
#include "utf/vector/LowBits.h"
#include "utf/vector/PaddedTail.h"
#include "utf/vector/Prefetch.h"
#include "utf/vector/Utf8Chunks.h"
#include "utf/vector/Utf8Counting.h"
#include "utf/vector/Utf8KernelContract.h"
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

// The measuring pass: chunks, the path for well-formed text after each
// one without faults, and a chunk with faults and the one after it a step
// at a time, until fewer than a chunk's bytes are left, which go a sequence
// at a time.
template <typename S, typename Runs>
VDI_KERNEL_INLINE std::size_t utf16Length(const unsigned char* p, std::size_t size) noexcept {
    const unsigned char* const end = p + size;
    std::size_t units = 0;
    // Whether the path may take the next chunk: after one without faults,
    // so that it starts at a sequence with a well-formed byte before it.
    bool fast = false;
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
// tally judged; the last bytes as the kernel's Counter counts them.
template <typename S>
VDI_KERNEL_INLINE counting::Count utf16Count(const unsigned char* p, std::size_t size) noexcept {
    using Counter = typename S::Counter;
    const unsigned char* const end = p + size;
    const Counter counter = Counter::make();
    counting::Count count;
    while (static_cast<std::size_t>(end - p) >= Counter::kStep) {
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
        count.units += Counter::sum(sums.units.v);
        count.biasedTally += Counter::sum(sums.tally.v);
        count.bytes = size - static_cast<std::size_t>(end - p);
        if (!count.mayBeWellFormed()) {
            return count;
        }
    }
    counter.countLast(count, p, static_cast<std::size_t>(end - p));
    return count;
}

// One step of a kernel's converting loop, where the text and the result
// have space for the chunk's whole loads and stores: the chunk at p, not
// all ASCII (the loop widens those itself), decoded, with its faults where
// it has them. Returns with p at a sequence start.
template <typename S>
VDI_KERNEL_INLINE void convertChunk(const unsigned char*& p, const unsigned char* end,
                                    char16_t*& out, char16_t* outEnd,
                                    const typename S::Chunk& chunk) noexcept {
    // The masks in the order that keeps fewest registers live across the
    // chunks with faults, which matters to AVX2's sixteen.
    const std::uint64_t faults = S::template faults<true>(p, chunk);
    // Without faults, on a path of its own: sharing its decoding with
    // the steps over faults cost AVX2 registers in the loop.
    if (faults == 0) {
        const std::uint64_t starts = chunk.sequenceStarts();
        p += S::decodeChunk(p, chunk, starts, chunk.fourByteLeads(),
                            chunk::wellFormedBytes(p, starts, 0), out);
        return;
    }
    if (convertFaultyChunk<S>(p, chunk, out)) {
        return;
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

// The kernel's converting loop as tail::convertPadded calls it, over the
// last bytes.
template <typename S>
struct TailLoop {
    using Shape = tail::Utf8ToUtf16Shape<kChunk + S::kReadPast, S::kOutputSpace>;
    VDI_KERNEL void operator()(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                               char16_t* outEnd) const noexcept {
        S::convertChunks(p, end, out, outEnd);
    }
};

// The end of a conversion into dst[0..capacity): what the kernel's loops
// left, [p, end) with out the next unit, over a padded copy. The loops
// leave more than Shape::kLongest bytes (three a unit of kOutputSpace) only
// where they stopped for output space, with fewer units of it left than a
// third of those bytes, the fewest units they can become: the tail then
// refuses. Returns the units written, or 0 where the result has no space
// for them. It takes copies of p and out: were their addresses taken, the
// kernel's loops would keep them in memory rather than in registers.
template <typename S>
VDI_KERNEL_INLINE std::size_t convertTail(const unsigned char* p, const unsigned char* end,
                                          char16_t* out, char16_t* dst, char16_t* outEnd) noexcept {
    return tail::convertPadded<typename TailLoop<S>::Shape>(p, end, out, outEnd, TailLoop<S>{})
               ? static_cast<std::size_t>(out - dst)
               : 0;
}

}  // namespace
}  // namespace vdi::utf::steps
