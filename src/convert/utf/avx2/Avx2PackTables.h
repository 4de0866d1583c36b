// Shuffles that pack the bytes wanted of fixed lanes into consecutive
// bytes: the UTF-8 forms of code units, or the code units kept of eight.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vdi::utf::tables {

// For each of 256 keys, a shuffle that packs the bytes wanted of fixed lanes
// and how many it packs, apart: a shuffle's place is then the key times 16,
// a length's the key itself.
struct Packs {
    std::array<std::array<std::uint8_t, 16>, 256> shuffles;
    std::array<std::uint8_t, 256> lengths;
};

// For each of 256 keys: lanes of `laneBytes` bytes, of which the first
// `used(key, lane)` are packed.
template <typename Used>
constexpr Packs makePacks(std::size_t lanes, std::size_t laneBytes, Used used) {
    Packs packs{};
    for (std::size_t key = 0; key < 256; ++key) {
        auto& shuffle = packs.shuffles[key];
        for (auto& index : shuffle) {
            index = 0x80;
        }
        std::size_t length = 0;
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            for (std::size_t b = 0; b < used(key, lane); ++b) {
                shuffle[length++] = static_cast<std::uint8_t>(lane * laneBytes + b);
            }
        }
        packs.lengths[key] = static_cast<std::uint8_t>(length);
    }
    return packs;
}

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

// Eight 16-bit lanes, of which those whose key bit is set are kept.
inline constexpr Packs kUnitKeeps =
    makePacks(8, 2, [](std::size_t key, std::size_t lane) -> std::size_t {
        return (key >> lane & 1) != 0 ? 2 : 0;
    });

}  // namespace vdi::utf::tables
