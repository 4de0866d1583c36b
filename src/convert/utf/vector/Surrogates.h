// The arithmetic of surrogate pairs, the same whatever a kernel's register
// width.
#pragma once

namespace vdi::utf::surrogates {

inline constexpr int kHighFirst = 0xD800;
inline constexpr int kLowFirst = 0xDC00;
inline constexpr int kLowBits = 0x3FF;

// A code point c from U+10000 up is the pair (c >> 10) + kHighBias, then
// (c & kLowBits) | kLowFirst.
inline constexpr int kHighBias = kHighFirst - (0x10000 >> 10);

// The code point of a pair is (high << 10) + low - kPairBias.
inline constexpr int kPairBias = (kHighFirst << 10) + kLowFirst - 0x10000;

}  // namespace vdi::utf::surrogates
