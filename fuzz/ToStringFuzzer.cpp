// Convert::toString of any code units: well-formed UTF-8 without a zero byte,
// which converts back to the text before the first zero unit with each
// unpaired surrogate replaced by U+FFFD.
#include <vdi/Convert.h>

#include "FuzzSupport.h"

#include <unicode/utf8.h>

#include <string>

namespace {

bool isWellFormedUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vdi::fuzz::require;
    const std::u16string units = vdi::fuzz::unitsOf(data, size);
    const std::string result = Convert::toString(vdi::fuzz::wide(units));

    require(result.find('\0') == std::string::npos, "the result holds no zero byte");
    require(isWellFormedUtf8(result), "the result is well-formed UTF-8");

    const std::u16string beforeZero = units.substr(0, units.find(u'\0'));
    const WideBuffer back = Convert::toVector(result);
    const std::u16string backUnits(back.begin(), back.end() - 1);
    require(back.back() == 0, "toVector ends with a zero code unit");
    require(backUnits == vdi::fuzz::withUnpairedReplaced(beforeZero),
            "toVector(toString(w)) is w before its first zero, unpaired surrogates replaced");
    return 0;
}
