// Generated text that mixes scripts, and optionally ill-formed parts, for
// tests that need large or varied input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vdi::test {

// About `size` bytes of UTF-8: ASCII, two-, three- and four-byte characters
// and, when `illFormed`, the ill-formed sequences decoders get wrong.
std::string mixedUtf8(std::size_t size, std::uint32_t seed, bool illFormed);

// About `count` UTF-16 code units of the same mix; when `illFormed`, with
// unpaired surrogates among them.
std::u16string mixedUtf16(std::size_t count, std::uint32_t seed, bool illFormed);

}  // namespace vdi::test
