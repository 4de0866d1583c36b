// The bounds of a 64-byte chunk of UTF-8 that the vector kernels decode at
// once: which of its bytes are whole well-formed sequences, and where the
// sequence-at-a-time decoding of a chunk with faults hands back to them.
// Bit i of a mask stands for byte i of the chunk.
#pragma once

#include "utf/scalar/Utf8Sequence.h"
#include "utf/scalar/Utf8ToUtf16.h"

#include <cstddef>
#include <cstdint>

namespace vdi::utf::chunk {

inline constexpr std::size_t kChunk = 64;

// Bits 0 to n - 1.
inline std::uint64_t below(std::size_t n) noexcept {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// How many of the chunk's first bytes are whole well-formed sequences. With
// a fault: those before the last sequence start ahead of the first fault
// (each byte is judged with the three before it, none with a later one).
// Without: all but a sequence that the chunk's end cuts.
inline std::size_t wellFormedBytes(const unsigned char* p, std::uint64_t starts,
                                   std::uint64_t faults) noexcept {
    if (faults != 0) {
        const std::uint64_t ahead = starts & ((std::uint64_t{1} << __builtin_ctzll(faults)) - 1);
        return ahead == 0 ? 0 : 63 - static_cast<std::size_t>(__builtin_clzll(ahead));
    }
    // A lead in the last three bytes that wants more than the chunk has; in
    // well-formed bytes at most one does. Arithmetic, not branches: a cut
    // sequence is as likely as not.
    const unsigned wantsOne = (p[kChunk - 1] + 0x40u) >> 8;    // 0xC0 and up
    const unsigned wantsTwo = (p[kChunk - 2] + 0x20u) >> 8;    // 0xE0 and up
    const unsigned wantsThree = (p[kChunk - 3] + 0x10u) >> 8;  // 0xF0 and up
    return kChunk - ((wantsOne | wantsTwo << 1 | wantsThree * 3) & 3);
}

// Where the sequence-at-a-time decoding of a chunk with faults may hand back
// to the chunks: past the chunk's last fault. Past its first would do, but
// text that is dense with faults would then cost a whole chunk's validation
// for every few bytes; a sequence at a time, every byte costs a few steps.
inline const unsigned char* pastFaults(const unsigned char* chunkStart,
                                       std::uint64_t faults) noexcept {
    return chunkStart + (64 - static_cast<std::size_t>(__builtin_clzll(faults)));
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

// The UTF-16 length of the chunk at p, from its masks: a unit for every
// sequence among its well-formed bytes and another for every four-byte one,
// then its faults a sequence at a time. Moves p past what it counted.
inline std::size_t measureChunk(const unsigned char*& p, const unsigned char* end,
                                std::uint64_t starts, std::uint64_t fourByteLeads,
                                std::uint64_t faults) noexcept {
    const std::size_t wellFormed = wellFormedBytes(p, starts, faults);
    const std::uint64_t inside = below(wellFormed);
    std::size_t units = static_cast<std::size_t>(__builtin_popcountll(starts & inside)) +
                        static_cast<std::size_t>(__builtin_popcountll(fourByteLeads & inside));
    const unsigned char* const chunkStart = p;
    p += wellFormed;
    stepPastFaults(p, chunkStart, faults, end,
                   [&](char32_t codePoint) { units += utf16Units(codePoint); });
    return units;
}

}  // namespace vdi::utf::chunk
