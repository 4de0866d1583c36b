// ICU's conversions with U+FFFD substitution: the independent oracle.
#pragma once

#include <string>
#include <string_view>

namespace vdi::test {

std::u16string icuUtf8ToUtf16(std::string_view utf8);
std::string icuUtf16ToUtf8(std::u16string_view utf16);

}  // namespace vdi::test
