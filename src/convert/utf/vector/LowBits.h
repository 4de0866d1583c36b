// Masks of a vector kernel's lanes: bit i stands for lane i. The scans and
// counts of a 64-bit mask take 32-bit instructions where the target has no
// 64-bit ones, rather than calls into the compiler's run-time helpers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vdi::utf {

// Bits 0 to n - 1, for n up to 64.
inline __attribute__((always_inline)) std::uint64_t lowBits(std::size_t n) noexcept {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The lowest set bit's place; `bits` is not 0.
inline __attribute__((always_inline)) int lowestBit(std::uint64_t bits) noexcept {
#if defined(__x86_64__)
    return __builtin_ctzll(bits);
#else
    const auto low = static_cast<std::uint32_t>(bits);
    return low != 0 ? __builtin_ctz(low)
                    : 32 + __builtin_ctz(static_cast<std::uint32_t>(bits >> 32));
#endif
}

// The highest set bit's place; `bits` is not 0.
inline __attribute__((always_inline)) int highestBit(std::uint64_t bits) noexcept {
#if defined(__x86_64__)
    return 63 - __builtin_clzll(bits);
#else
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    return high != 0 ? 63 - __builtin_clz(high)
                     : 31 - __builtin_clz(static_cast<std::uint32_t>(bits));
#endif
}

// The number of set bits.
inline __attribute__((always_inline)) int bitCount(std::uint64_t bits) noexcept {
#if defined(__x86_64__)
    return __builtin_popcountll(bits);
#else
    return __builtin_popcount(static_cast<std::uint32_t>(bits)) +
           __builtin_popcount(static_cast<std::uint32_t>(bits >> 32));
#endif
}

}  // namespace vdi::utf
