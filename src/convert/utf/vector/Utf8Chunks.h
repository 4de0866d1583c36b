// The bounds of a 64-byte chunk of UTF-8 that the vector kernels decode at
// once: which of its bytes are whole well-formed sequences, and where the
// sequence-at-a-time decoding of a chunk with faults hands back to them.
// Bit i of a mask stands for byte i of the chunk.
#pragma once

#include "utf/sequence/Utf8Decoding.h"
#include "utf/sequence/Utf8Sequence.h"
#include "utf/vector/LowBits.h"

#include <cstddef>
#include <cstdint>

namespace vdi::utf::chunk {

inline constexpr std::size_t kChunk = 64;

// Bit i: byte i starts one of sixteen four-byte sequences, a whole chunk of
// them, as emoji text has.
inline constexpr std::uint64_t kFourByteRun = 0x1111111111111111;

// How many bytes of a sequence `end`, the end of well-formed bytes, cuts:
// how far before `end` its lead is; 0 if it cuts none. Reads the three bytes
// before `end`: a lead there that wants more than they leave, of which in
// well-formed bytes at most one does. Arithmetic, not branches: a cut
// sequence is as likely as not.
inline std::size_t cutSequenceBytes(const unsigned char* end) noexcept {
    const unsigned wantsOne = (end[-1] + 0x40u) >> 8;    // 0xC0 and up
    const unsigned wantsTwo = (end[-2] + 0x20u) >> 8;    // 0xE0 and up
    const unsigned wantsThree = (end[-3] + 0x10u) >> 8;  // 0xF0 and up
    return (wantsOne | wantsTwo << 1 | wantsThree * 3) & 3;
}

// How many of the chunk's first bytes are whole well-formed sequences. With
// a fault: those before the last sequence start ahead of the first fault
// (each byte is judged with the three before it, none with a later one).
// Without: all but a sequence that the chunk's end cuts.
inline std::size_t wellFormedBytes(const unsigned char* p, std::uint64_t starts,
                                   std::uint64_t faults) noexcept {
    if (faults != 0) {
        const std::uint64_t ahead = starts & (lowBits(static_cast<std::size_t>(lowestBit(faults))));
        return ahead == 0 ? 0 : static_cast<std::size_t>(highestBit(ahead));
    }
    return kChunk - cutSequenceBytes(p + kChunk);
}

// Moves p, the end of well-formed chunks, back to the lead of the sequence
// that their end cuts, if any; returns the UTF-16 units it was counted as,
// which the caller takes back, or 0.
inline std::size_t backToCutLead(const unsigned char*& p) noexcept {
    const std::size_t back = cutSequenceBytes(p);
    if (back == 0) {
        return 0;
    }
    p -= back;
    return *p >= 0xF0 ? 2 : 1;
}

// Where the sequence-at-a-time decoding of a chunk with faults may hand back
// to the chunks: past the chunk's last fault. Past its first would do, but
// text that is dense with faults would then cost a whole chunk's validation
// for every few bytes; a sequence at a time, every byte costs a few steps.
inline const unsigned char* pastFaults(const unsigned char* chunkStart,
                                       std::uint64_t faults) noexcept {
    return chunkStart + (static_cast<std::size_t>(highestBit(faults)) + 1);
}

// Past the faults of the chunk at chunkStart, if it has any: decodes from p
// a sequence at a time, handing each code point to `step`, and leaves p at
// the sequence start past the last fault.
template <typename Step>
inline void stepPastFaults(const unsigned char*& p, const unsigned char* chunkStart,
                           std::uint64_t faults, const unsigned char* end, Step step) noexcept {
    if (faults == 0) {
        return;
    }
    const unsigned char* const pastFault = pastFaults(chunkStart, faults);
    while (p < pastFault) {
        const Sequence sequence = *p < 0x80 ? Sequence{*p, 1} : decodeSequence(p, end);
        p += sequence.length;
        step(sequence.codePoint);
    }
}

// The classes of a chunk's bytes, a bit a byte, from which restartsOf finds
// where the sequence-at-a-time decoding starts anew.
struct ByteClasses {
    std::uint64_t continuations;  // 80..BF
    std::uint64_t ascii;          // below 80
    std::uint64_t fromC2;         // C2 and up, and so on
    std::uint64_t fromE0;
    std::uint64_t fromF0;
    std::uint64_t fromF5;
    std::uint64_t fromA0;
    std::uint64_t from90;
    std::uint64_t isE0;  // the leads whose second byte has a narrower range
    std::uint64_t isED;
    std::uint64_t isF0;
    std::uint64_t isF4;
};

struct Restarts {
    std::uint64_t all;     // bit i: the decoding starts anew at byte i
    std::uint64_t whole;   // of those, the starts of whole sequences
    std::uint64_t fourth;  // bit i: byte i ends a whole four-byte sequence
    std::size_t last;      // the last restart: the bytes before it are taken
};

// Where the sequence-at-a-time decoding starts anew in a chunk with faults
// that starts where it starts a sequence: at every byte that is no
// continuation, and at every continuation byte that the sequence before
// does not take. A lead takes a continuation byte second if the pair is one
// a well-formed sequence starts with, a lead of three or four takes one
// more, a lead of four another. The last restart, which may want bytes past
// the chunk, is left to the next chunk.
inline Restarts restartsOf(const ByteClasses& c) noexcept {
    const std::uint64_t validLeads = c.fromC2 & ~c.fromF5;
    const std::uint64_t badSecond = (c.isE0 << 1 & ~c.fromA0) | (c.isED << 1 & c.fromA0) |
                                    (c.isF0 << 1 & ~c.from90) | (c.isF4 << 1 & c.from90);
    const std::uint64_t second = c.continuations & validLeads << 1 & ~badSecond;
    const std::uint64_t third = c.continuations & second << 1 & c.fromE0 << 2;
    const std::uint64_t fourth = c.continuations & third << 1 & c.fromF0 << 3;
    Restarts r{};
    r.all = ~(second | third | fourth);
    r.whole = c.ascii | (validLeads & ~c.fromE0 & second >> 1) |
              (c.fromE0 & ~c.fromF0 & third >> 2) | (c.fromF0 & fourth >> 3);
    r.fourth = fourth;
    r.last = static_cast<std::size_t>(highestBit(r.all));
    return r;
}

// The UTF-16 length of the well-formed chunk at p, from its masks: a unit
// for every sequence but one that its end cuts, and another for every
// four-byte one. Moves p past what it counted, to that sequence's lead.
inline std::size_t measureChunk(const unsigned char*& p, std::uint64_t starts,
                                std::uint64_t fourByteLeads) noexcept {
    const std::size_t wellFormed = wellFormedBytes(p, starts, 0);
    const std::uint64_t inside = lowBits(wellFormed);
    p += wellFormed;
    return static_cast<std::size_t>(bitCount(starts & inside)) +
           static_cast<std::size_t>(bitCount(fourByteLeads & inside));
}

}  // namespace vdi::utf::chunk
