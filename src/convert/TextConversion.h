// The text conversions on raw ranges, behind Convert::toString and toVector.
#pragma once

#include <vdi/WideString.h>

#include <climits>
#include <cstddef>
#include <string>

namespace vdi::detail {

// A text and its conversion, terminator included, must fit the
// converters' signed 32-bit count. Lengths cross into it here, once, at the
// entry: the text's `length` units and their terminator as a count, or 0
// where they do not fit.
constexpr int countWithTerminator(std::size_t length) noexcept {
    return length < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(length + 1) : 0;
}
// Whether a conversion of `units` fits that count.
constexpr bool fitsCount(std::size_t units) noexcept {
    return units <= static_cast<std::size_t>(INT_MAX);
}

// Converts text[0..length], the terminator at text[length] included, by the
// paths of the converter the build has: our own (OwnConverterPaths.cpp,
// which utf/Paths.h maps) or the platform's (PlatformConverterPaths.cpp).
std::string utf8FromWide(const WideChar* text, std::size_t length);
WideBuffer wideFromUtf8(const char* text, std::size_t length);

// What both converters' paths share (TextConversion.cpp):
// The UTF-8 conversion of a text and its terminator, `result` holding it
// whole, cut to the text before its first zero byte: a zero unit is the only
// one that becomes one, and the text ends at the first. Where `zeroFree`,
// the converter found no zero unit before the terminator, whose byte is
// then the last.
void endAtFirstZero(std::string& result, bool zeroFree);

}  // namespace vdi::detail
