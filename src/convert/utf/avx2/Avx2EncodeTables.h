// The shuffles that pack the UTF-8 forms of UTF-16 code units, widened to
// fixed lanes, into consecutive bytes.
#pragma once

#include "utf/avx2/Avx2Packs.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vdi::utf::tables {

// Eight 16-bit lanes of one or two bytes; key bit i: lane i takes one.
inline constexpr Packs kTwoBytePacks =
    makePacks(8, 2, [](std::size_t key, std::size_t lane) -> std::size_t {
        return (key >> lane & 1) != 0 ? 1 : 2;
    });

// Four 32-bit lanes of one to three bytes; key bit i: lane i takes more
// than one, bit 4 + i: it takes three.
inline constexpr Packs kThreeBytePacks =
    makePacks(4, 4, [](std::size_t key, std::size_t lane) -> std::size_t {
        return 1 + (key >> lane & 1) + (key >> (4 + lane) & 1);
    });

// Two halves of four 32-bit lanes of one or three bytes, each half packed
// within itself: key bit i says lane i of the low half takes one byte,
// bit 4 + i the same of the high half.
struct PairedPack {
    std::array<std::uint8_t, 32> shuffle;
};

// Four 32-bit lanes of one or three bytes; key bit i: lane i takes one.
inline constexpr Packs kOneOrThreeByteHalves =
    makePacks(4, 4, [](std::size_t key, std::size_t lane) -> std::size_t {
        return (key >> lane & 1) != 0 ? 1 : 3;
    });

inline constexpr std::array<PairedPack, 256> kOneOrThreeBytePacks = [] {
    std::array<PairedPack, 256> packs{};
    for (std::size_t key = 0; key < packs.size(); ++key) {
        for (std::size_t i = 0; i < 16; ++i) {
            packs[key].shuffle[i] = kOneOrThreeByteHalves.shuffles[key & 0xF][i];
            packs[key].shuffle[16 + i] = kOneOrThreeByteHalves.shuffles[key >> 4][i];
        }
    }
    return packs;
}();

// For the same keys: the bytes the low half packs, and both halves.
struct PairedLengths {
    std::uint8_t low;
    std::uint8_t both;
};

inline constexpr std::array<PairedLengths, 256> kOneOrThreeByteLengths = [] {
    std::array<PairedLengths, 256> lengths{};
    for (std::size_t key = 0; key < lengths.size(); ++key) {
        const std::uint8_t low = kOneOrThreeByteHalves.lengths[key & 0xF];
        lengths[key] = {low,
                        static_cast<std::uint8_t>(low + kOneOrThreeByteHalves.lengths[key >> 4])};
    }
    return lengths;
}();

}  // namespace vdi::utf::tables
