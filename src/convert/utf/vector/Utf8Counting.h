// The vector kernels' counting pass over UTF-8: the UTF-16 length the text
// has if it is well-formed, found by a lookup a byte, without validating
// it. It sizes the result of a conversion, which validates anyway.
//
// Beside the length it keeps a tally that well-formed text always
// balances: each continuation byte adds one, and each lead subtracts the
// continuation bytes it calls for. Both are read off a byte's high nibble.
// Text whose tally ends other than zero is ill-formed, and so is text whose
// tally leaves [-3, 0] anywhere, as after any byte of well-formed text at
// most one sequence is cut, its lead counted and up to three continuation
// bytes still to come: the pass stops where it sees that.
//
// Balanced text may be ill-formed too, and then never takes fewer units
// than counted. Where a lead takes fewer continuation bytes than it calls
// for, as the conversion finds, those left over stand alone, each a U+FFFD
// the count did not see; a lead of four, counted as two units, is one
// U+FFFD only where it takes fewer than its three. Balanced text counted at
// a unit a byte has no lead at all, as each lead makes the count fall short
// of the bytes by the continuation bytes it calls for, less one for a lead
// of four: it is all ASCII.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vdi::utf::counting {

// The units a byte adds to the length: one where it starts a sequence, two
// where it leads four bytes, as these become a surrogate pair.
alignas(16) inline constexpr std::uint8_t kUnits[16] = {1, 1, 1, 1, 1, 1, 1, 1,
                                                        0, 0, 0, 0, 1, 1, 1, 2};

// What a byte adds to the tally, plus kTallyBias so that the terms add up as
// unsigned bytes: +1 for a continuation byte, -1, -2 and -3 for leads of
// two, three and four bytes. F8 to FF, never in UTF-8, count as leads of
// four.
inline constexpr int kTallyBias = 3;
alignas(16) inline constexpr std::uint8_t kTally[16] = {3, 3, 3, 3, 3, 3, 3, 3,
                                                        4, 4, 4, 4, 2, 2, 1, 0};

// How many lookups the byte lanes may add before they are widened: the
// tally's biased terms reach 4, and 63 of them still fit in a byte.
inline constexpr std::size_t kLaneAdds = 63;

// What a counting pass found.
struct Count {
    std::size_t units = 0;
    std::size_t bytes = 0;
    std::uint64_t biasedTally = 0;  // the tally plus kTallyBias for each byte

    std::int64_t tally() const noexcept {
        return static_cast<std::int64_t>(biasedTally - kTallyBias * std::uint64_t{bytes});
    }
    // Whether the bytes counted may be the start of well-formed text.
    bool mayBeWellFormed() const noexcept { return tally() <= 0 && tally() >= -3; }

    // Counts the bytes [p, end), one at a time.
    void add(const unsigned char* p, const unsigned char* end) noexcept {
        for (; p != end; ++p) {
            units += kUnits[*p >> 4];
            biasedTally += kTally[*p >> 4];
            ++bytes;
        }
    }
};

}  // namespace vdi::utf::counting
