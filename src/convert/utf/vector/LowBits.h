// Masks of a vector kernel's lanes: bit i stands for lane i. Their scans and
// counts are Compiler.h's lowestBit, highestBit and bitCount.
#pragma once

#include "Compiler.h"

#include <cstddef>
#include <cstdint>

namespace vdi::utf {

// Bits 0 to n - 1, for n up to 64.
VDI_ALWAYS_INLINE std::uint64_t lowBits(std::size_t n) noexcept {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

}  // namespace vdi::utf
