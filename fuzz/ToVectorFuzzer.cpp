// Convert::toVector of any bytes: exactly ICU's conversion with U+FFFD
// substitution, plus one zero code unit, in a result of exactly its size.
#include <vdi/Convert.h>

#include "FuzzSupport.h"

#include <unicode/ustring.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vdi::fuzz::require;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const WideBuffer result = Convert::toVector(text);

    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first call only measures: with no room it sets the length and, for non-empty output, an
    // overflow error. The status must be reset before the second call, since ICU functions return
    // at once when handed a failure.
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(size), 0xFFFD,
                         nullptr, &status);
    std::u16string oracle(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    // The room is exactly the length, so ICU writes no terminator and at most warns of it, which
    // U_SUCCESS accepts. The bytes 78 F0 41 measure 3 and give 0078 FFFD 0041.
    u_strFromUTF8WithSub(oracle.data(), length, &length, text.data(), static_cast<int32_t>(size),
                         0xFFFD, nullptr, &status);
    require(U_SUCCESS(status), "ICU converts the input");

    require(!result.empty() && result.back() == 0, "the result ends with a zero code unit");
    require(result.capacity() == result.size(), "the result holds its units and no more");
    // Dropping the last unit needs the non-empty check above; ICU's text has no terminator to
    // compare it with.
    const std::u16string converted(result.begin(), result.end() - 1);
    require(converted == oracle, "the result equals ICU's conversion");
    require(vdi::fuzz::isWellFormedUtf16(converted), "the result is well-formed UTF-16");
    return 0;
}
