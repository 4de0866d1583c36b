// Tens of megabytes of mixed and ill-formed text convert whole, and exactly
// as ICU converts the same text piece by piece.
#include <vdi/Convert.h>

#include "support/IcuOracle.h"
#include "support/MixedText.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vdi::test::difference;

// ICU's conversion of a large text, in pieces cut at ASCII characters, which
// end every sequence in any decoder.
template <typename Text, typename Convert>
auto chunkedOracle(const Text& text, Convert convert) {
    decltype(convert(text)) out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start + 65536 < text.size() ? start + 65536 : text.size();
        while (end < text.size() && static_cast<std::uint32_t>(text[end]) >= 0x80) {
            ++end;
        }
        out += convert(text.substr(start, end - start));
        start = end;
    }
    return out;
}

TEST(HugeInput, TensOfMegabytesOfUtf8ConvertWhole) {
    const std::string text = vdi::test::mixedUtf8(24u << 20, 7, true);
    std::u16string expected = chunkedOracle(
        text, [](const std::string& piece) { return vdi::test::icuUtf8ToUtf16(piece); });
    expected.push_back(u'\0');
    const WideBuffer result = Convert::toVector(text);
    EXPECT_EQ(difference(vdi::test::units(result), expected), "");
}

TEST(HugeInput, TensOfMegabytesOfUtf16ConvertWhole) {
    const std::u16string text = vdi::test::mixedUtf16(12u << 20, 11, true);
    const std::string expected = chunkedOracle(
        text, [](const std::u16string& piece) { return vdi::test::icuUtf16ToUtf8(piece); });
    const std::string result = Convert::toString(vdi::test::wide(text));
    EXPECT_EQ(difference(result, expected), "");
}

}  // namespace
