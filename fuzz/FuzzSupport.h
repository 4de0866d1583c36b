// Small helpers shared by the fuzz targets.
#pragma once

#include <vdi/WideString.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vdi::fuzz {

// A property that must hold; a violation stops the fuzzer with a message.
inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::abort();
    }
}

// The input's bytes as UTF-16 code units, two bytes each, little-endian.
inline std::u16string unitsOf(const std::uint8_t* data, std::size_t size) {
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    return units;
}

inline WideString wide(const std::u16string& units) {
    const std::basic_string<WideChar> converted(units.begin(), units.end());
    return WideString(converted.data(), static_cast<int>(converted.size()));
}

inline bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units with every unpaired surrogate replaced by U+FFFD.
inline std::u16string withUnpairedReplaced(const std::u16string& units) {
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHigh(units[i]) && i + 1 < units.size() && isLow(units[i + 1])) {
            out += units[i];
            out += units[++i];
        } else {
            out += isHigh(units[i]) || isLow(units[i]) ? u'\uFFFD' : units[i];
        }
    }
    return out;
}

inline bool isWellFormedUtf16(const std::u16string& units) {
    return withUnpairedReplaced(units) == units;
}

}  // namespace vdi::fuzz
