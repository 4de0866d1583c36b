// The conversions the library is measured against, each producing the same
// result type as the library so that outputs compare directly.
#pragma once

#include <vdi/WideString.h>

#include <string>

namespace vdi::bench {

// ICU, two passes the way the library converts: preflight, exact
// allocation, convert; U+FFFD substitution.
WideBuffer icuTwoPassToUtf16(const std::string& utf8);
std::string icuTwoPassToUtf8(const std::u16string& utf16);

// ICU, one pass into a worst-case buffer.
WideBuffer icuOnePassToUtf16(const std::string& utf8);
std::string icuOnePassToUtf8(const std::u16string& utf16);

// glibc's iconv, UTF-8 to and from UTF-16LE.
WideBuffer iconvToUtf16(const std::string& utf8);
std::string iconvToUtf8(const std::u16string& utf16);

}  // namespace vdi::bench
