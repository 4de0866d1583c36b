// Shuffle tables that pack the bytes wanted of fixed lanes into consecutive
// bytes, the form of the AVX2 kernel's tables in both directions.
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

}  // namespace vdi::utf::tables
