// Masks of a vector kernel's lanes: bit i stands for lane i.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vdi::utf {

// Bits 0 to n - 1, for n up to 64.
inline __attribute__((always_inline)) std::uint64_t lowBits(std::size_t n) noexcept {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

}  // namespace vdi::utf
