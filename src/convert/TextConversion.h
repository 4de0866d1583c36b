// The text conversions on raw ranges, behind Convert::toString and toVector.
#pragma once

#include <vdi/WideString.h>

#include <climits>
#include <cstddef>
#include <string>

namespace vdi::detail {

// The converter's count for `length` units and their terminator, or 0 when
// that does not fit in a signed 32-bit count.
constexpr int countWithTerminator(std::size_t length) noexcept {
    return length < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(length + 1) : 0;
}

// Converts text[0..length], the terminator at text[length] included.
std::string utf8FromWide(const WideChar* text, std::size_t length);
WideBuffer wideFromUtf8(const char* text, std::size_t length);

}  // namespace vdi::detail
