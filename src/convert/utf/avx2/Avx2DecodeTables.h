// The AVX2 kernel's table for UTF-8 to UTF-16: the shuffles that keep the
// units of a block's sequences, whose bytes each decode as if they led one.
#pragma once

#include "utf/avx2/Avx2Packs.h"

#include <cstddef>

namespace vdi::utf::tables {

// Eight 16-bit lanes, of which those whose key bit is set are kept.
inline constexpr Packs kUnitKeeps =
    makePacks(8, 2, [](std::size_t key, std::size_t lane) -> std::size_t {
        return (key >> lane & 1) != 0 ? 2 : 0;
    });

}  // namespace vdi::utf::tables
