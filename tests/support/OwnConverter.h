// Our own converter driven the way the seam drives it: measure, then convert
// into exactly the measured room, checking that the two passes agree.
#pragma once

#include "utf/Utf.h"

#include "Text.h"

#include <gtest/gtest.h>

#include <string>

namespace vdi::test {

inline std::u16string ownToUtf16(const std::string& utf8) {
    const std::size_t measured = vdi::utf::utf16Length(utf8.data(), utf8.size());
    std::u16string out(measured, u'\0');
    const std::size_t written =
        vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), measured);
    EXPECT_EQ(written, measured) << hex(utf8);
    return out;
}

inline std::string ownToUtf8(const std::u16string& utf16) {
    const std::size_t measured = vdi::utf::utf8Length(utf16.data(), utf16.size());
    std::string out(measured, '\0');
    const std::size_t written =
        vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out.data(), measured);
    EXPECT_EQ(written, measured) << hex(utf16);
    return out;
}

}  // namespace vdi::test
