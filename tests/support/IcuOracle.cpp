/*
 * Converts in two passes: the first has no output and only yields the length, the second fills a
 * string of just that size.
 */
#include "IcuOracle.h"

#include <unicode/ustring.h>

#include <stdexcept>

namespace vdi::test {
namespace {

void check(UErrorCode status) {
    // The measuring pass has no room at all, so ICU reports an overflow there along with the right
    // length; that is no failure.
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
        throw std::runtime_error(u_errorName(status));
    }
}

}  // namespace

std::u16string icuUtf8ToUtf16(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto size = static_cast<int32_t>(utf8.size());
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), size, 0xFFFD, nullptr, &status);
    check(status);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    // ICU returns at once when the status passed in is a failure, so the overflow from measuring
    // has to be cleared.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), length, &length, utf8.data(), size, 0xFFFD, nullptr, &status);
    check(status);
    return out;
}

std::string icuUtf16ToUtf8(std::u16string_view utf16) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto size = static_cast<int32_t>(utf16.size());
    u_strToUTF8WithSub(nullptr, 0, &length, utf16.data(), size, 0xFFFD, nullptr, &status);
    check(status);
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, &length, utf16.data(), size, 0xFFFD, nullptr, &status);
    check(status);
    return out;
}

}  // namespace vdi::test
