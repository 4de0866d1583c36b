#include "TextConversion.h"

#include "CodePage.h"

#include <vdi/Convert.h>

namespace vdi::detail {

std::string utf8FromWide(const WideChar* text, std::size_t length) {
    const int count = countWithTerminator(length);
    const int measured = count > 0 ? wideToUtf8(text, count, nullptr, 0) : 0;
    if (measured <= 0) {
        return {};
    }
    // The string serves as the zero-filled target: its n bytes take the
    // conversion, terminator included, so no temporary buffer is needed.
    // A zero code unit inside the text ends the result at its place.
    std::string result(static_cast<std::size_t>(measured), '\0');
    wideToUtf8(text, count, result.data(), measured);
    const std::size_t firstZero = result.find('\0');
    if (firstZero != std::string::npos) {
        result.resize(firstZero);
    }
    return result;
}

WideBuffer wideFromUtf8(const char* text, std::size_t length) {
    const int count = countWithTerminator(length);
    const int measured = count > 0 ? utf8ToWide(text, count, nullptr, 0) : 0;
    if (measured <= 0) {
        return WideBuffer(1, WideChar{0});
    }
    WideBuffer result(static_cast<std::size_t>(measured));
    utf8ToWide(text, count, result.data(), measured);
    return result;
}

}  // namespace vdi::detail

std::string Convert::toString(const WideString& text) {
    return vdi::detail::utf8FromWide(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

WideBuffer Convert::toVector(const std::string& text) {
    return vdi::detail::wideFromUtf8(text.data(), text.size());
}
