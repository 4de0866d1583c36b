/*
 * Converts text between UTF-8 and UTF-16 through ICU and iconv, as yardsticks for the library's
 * own conversions. Each function returns a new buffer and keeps no state between calls. The
 * functions producing UTF-16 count the source's terminating zero as input, so the result ends in a
 * zero unit. Those producing UTF-8 return the text without one.
 */
#include "Peers.h"

#include <unicode/ustring.h>

#include <iconv.h>

#include <stdexcept>

namespace vdi::bench {

WideBuffer icuTwoPassToUtf16(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto size = static_cast<int32_t>(utf8.size() + 1);
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), size, 0xFFFD, nullptr, &status);
    WideBuffer out(static_cast<std::size_t>(length));
    // The sizing call has no room to write and so leaves a buffer overflow error in status. ICU
    // calls return at once when given a failed status, so without this reset nothing would be
    // converted.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), length, &length, utf8.data(), size,
                         0xFFFD, nullptr, &status);
    return out;
}

std::string icuTwoPassToUtf8(const std::u16string& utf16) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto size = static_cast<int32_t>(utf16.size() + 1);
    u_strToUTF8WithSub(nullptr, 0, &length, utf16.data(), size, 0xFFFD, nullptr, &status);
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, &length, utf16.data(), size, 0xFFFD, nullptr, &status);
    // The terminator was converted too, so a zero is found even for empty input, where length is 1
    // and the result is cut to 0.
    out.resize(out.find('\0'));
    return out;
}

WideBuffer icuOnePassToUtf16(const std::string& utf8) {
    // One UTF-8 byte yields at most one UTF-16 unit: four bytes make a surrogate pair, two units.
    WideBuffer out(utf8.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                         &length, utf8.data(), static_cast<int32_t>(utf8.size() + 1), 0xFFFD,
                         nullptr, &status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string icuOnePassToUtf8(const std::u16string& utf16) {
    // A UTF-16 unit needs at most three bytes, as U+20AC does; a surrogate pair needs four for its
    // two units.
    std::string out(utf16.size() * 3 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

namespace {

template <typename Out, typename In>
Out iconvConvert(const char* to, const char* from, const In& input, std::size_t worstCase) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv_open");
    }
    Out out(worstCase, typename Out::value_type{});
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
    // iconv counts in bytes, not units, and the extra unit is the terminator behind the text.
    std::size_t inLeft = (input.size() + 1) * sizeof(typename In::value_type);
    char* dst = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(typename Out::value_type);
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // outLeft holds the unused bytes. For a two-byte character to UTF-16, 3 units are reserved and
    // 2 bytes stay unused, so 3 - 1 = 2 units remain: the character and the zero.
    out.resize(out.size() - outLeft / sizeof(typename Out::value_type));
    return out;
}

}  // namespace

WideBuffer iconvToUtf16(const std::string& utf8) {
    // Naming the byte order keeps iconv from putting a byte order mark in front.
    return iconvConvert<WideBuffer>("UTF-16LE", "UTF-8", utf8, utf8.size() + 1);
}

std::string iconvToUtf8(const std::u16string& utf16) {
    std::string out = iconvConvert<std::string>("UTF-8", "UTF-16LE", utf16, utf16.size() * 3 + 1);
    out.resize(out.find('\0'));
    return out;
}

}  // namespace vdi::bench
