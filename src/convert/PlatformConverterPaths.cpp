// The paths of a text through a converter that offers only the code-page
// seam (CodePage.h), as the platform's does: every text measured, then
// converted into a result of that size; empty, or one zero unit, where it
// cannot be measured.
#include "CodePage.h"
#include "TextConversion.h"

#include <algorithm>

namespace vdi::detail {

std::string utf8FromWide(const WideChar* text, std::size_t length) {
    const int count = countWithTerminator(length);
    const int measured = count > 0 ? wideToUtf8(text, count, nullptr, 0) : 0;
    // The string serves as the zero-filled target: its n bytes take the
    // conversion, terminator included, so no temporary buffer is needed.
    std::string result(measured > 0 ? static_cast<std::size_t>(measured) : 0, '\0');
    if (measured > 0) {
        wideToUtf8(text, count, result.data(), measured);
        endAtFirstZero(result, false);
    }
    return result;
}

WideBuffer wideFromUtf8(const char* text, std::size_t length) {
    const int count = countWithTerminator(length);
    const int measured = count > 0 ? utf8ToWide(text, count, nullptr, 0) : 0;
    WideBuffer result(measured > 0 ? static_cast<std::size_t>(measured) : 1);
    if (measured <= 0) {
        return result;  // just the terminator
    }
    utf8ToWide(text, count, result.data(), measured);
    if (result.back() != WideChar{0}) {
        // Some platform converters take an unfinished sequence at the end of
        // the text together with the terminator that follows it. The result
        // still ends with exactly one zero: the caller reads it as a
        // zero-terminated string.
        WideBuffer terminated(result.size() + 1);
        std::copy(result.begin(), result.end(), terminated.begin());
        result.swap(terminated);
    }
    return result;
}

}  // namespace vdi::detail
