// UTF-8 input and the UTF-16 that the maximal-subpart rule gives for it.
#pragma once

#include <string>
#include <vector>

namespace vdi::test {

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;  // without the terminator's zero
};

// Well-formed text: every converter gives exactly this.
const std::vector<Utf8Case>& wellFormedUtf8Cases();

// Ill-formed text: one U+FFFD for each maximal subpart.
const std::vector<Utf8Case>& illFormedUtf8Cases();

struct Utf16Case {
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

// Well-formed text and unpaired surrogates (each becomes EF BF BD).
const std::vector<Utf16Case>& utf16Cases();

}  // namespace vdi::test
