// Helpers for building and comparing text in tests, on any WideChar.
#pragma once

#include <vdi/WideString.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace vdi::test {

inline WideString wide(std::u16string_view units) {
    std::basic_string<WideChar> converted(units.begin(), units.end());
    return WideString(converted.data(), static_cast<int>(converted.size()));
}

inline std::u16string units(const WideBuffer& buffer) {
    return std::u16string(buffer.begin(), buffer.end());
}

inline std::string bytes(std::initializer_list<unsigned char> values) {
    return std::string(values.begin(), values.end());
}

// Printable form of bytes or code units for failure messages: "61 62 FF".
std::string hex(std::string_view bytes);
std::string hex(std::u16string_view units);

// Empty when the texts are equal; otherwise where they first differ, with a
// little context, so that large texts give short failure messages.
std::string difference(std::string_view actual, std::string_view expected);
std::string difference(std::u16string_view actual, std::u16string_view expected);

}  // namespace vdi::test
