/*
 * Prints and compares byte and UTF-16 text with one template for each job, the public overloads
 * only fixing the unit type and its digits.
 */
#include "Text.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace vdi::test {
namespace {

template <typename Unit>
std::string hexOf(std::basic_string_view<Unit> text, int digits) {
    std::string out;
    char item[8];
    for (Unit unit : text) {
        // Going through the unsigned type first stops sign extension: where char is signed, the
        // byte E9 would otherwise become FFFFFFE9.
        std::snprintf(item, sizeof(item), "%0*X", digits,
                      static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(unit)));
        if (!out.empty()) {
            out += ' ';
        }
        out += item;
    }
    return out;
}

template <typename Unit>
std::string differenceOf(std::basic_string_view<Unit> actual,
                         std::basic_string_view<Unit> expected) {
    if (actual == expected) {
        return {};
    }
    // When one text is the start of the other, at ends as the shorter size.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    // Context starts 8 units before the difference: at 20 gives from 12 and shows units 12 to 35.
    // Below 8 the unsigned subtraction would wrap, so it starts at 0.
    const std::size_t from = at < 8 ? 0 : at - 8;
    const auto around = [&](std::basic_string_view<Unit> text) {
        return from < text.size() ? hex(text.substr(from, 24)) : std::string();
    };
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at) + "; from " + std::to_string(from) +
           ": actual [" + around(actual) + "] expected [" + around(expected) + "]";
}

}  // namespace

std::string difference(std::string_view actual, std::string_view expected) {
    return differenceOf(actual, expected);
}
std::string difference(std::u16string_view actual, std::u16string_view expected) {
    return differenceOf(actual, expected);
}

std::string hex(std::string_view bytes) {
    return hexOf(bytes, 2);
}
std::string hex(std::u16string_view units) {
    return hexOf(units, 4);
}

}  // namespace vdi::test
