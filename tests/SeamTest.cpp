// How the text conversions drive the code-page converter, seen from behind the seam.
#include <vdi/Convert.h>

#include "convert/TextConversion.h"
#include "doubles/ScriptedCodePage.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

using vdi::test::codePageScript;
using vdi::test::units;
using vdi::test::wide;

class Seam : public ::testing::Test {
protected:
    void SetUp() override { codePageScript() = {}; }
    const auto& calls() const { return codePageScript().calls; }
};

TEST_F(Seam, ToStringMeasuresThenConvertsTheTextAndItsTerminator) {
    const WideString text = wide(u"h\u00E9!");
    EXPECT_EQ(Convert::toString(text), "h\xC3\xA9!");
    ASSERT_EQ(calls().size(), 2u);
    for (const auto& call : calls()) {
        EXPECT_TRUE(call.toUtf8);
        EXPECT_EQ(call.src, text.GetString());
        EXPECT_EQ(call.srcCount, 4);
    }
    EXPECT_FALSE(calls()[0].hasOutput);
    EXPECT_EQ(calls()[0].dstSize, 0);
    EXPECT_TRUE(calls()[1].hasOutput);
    EXPECT_EQ(calls()[1].dstSize, 5);  // exactly the measured size, terminator included
}

TEST_F(Seam, ToVectorMeasuresThenConvertsTheTextAndItsTerminator) {
    const std::string text("a\0\xC3\xA9", 4);
    EXPECT_EQ(units(Convert::toVector(text)), std::u16string(u"a\0\u00E9\0", 4));
    ASSERT_EQ(calls().size(), 2u);
    for (const auto& call : calls()) {
        EXPECT_FALSE(call.toUtf8);
        EXPECT_EQ(call.src, text.data());
        EXPECT_EQ(call.srcCount, 5);
    }
    EXPECT_FALSE(calls()[0].hasOutput);
    EXPECT_EQ(calls()[0].dstSize, 0);  // the measuring call: no output and no size
    EXPECT_TRUE(calls()[1].hasOutput);
    EXPECT_EQ(calls()[1].dstSize, 4);
}

TEST_F(Seam, EmptyInputsStillConvertTheirTerminator) {
    EXPECT_EQ(Convert::toString(WideString()), "");
    EXPECT_EQ(units(Convert::toVector("")), std::u16string(1, u'\0'));
    ASSERT_EQ(calls().size(), 4u);
    EXPECT_EQ(calls()[0].srcCount, 1);
    EXPECT_EQ(calls()[1].dstSize, 1);
    EXPECT_EQ(calls()[2].srcCount, 1);
    EXPECT_EQ(calls()[3].dstSize, 1);
}

TEST_F(Seam, FailedMeasurementGivesTheNeutralResultWithoutConverting) {
    codePageScript().failMeasuring = true;
    EXPECT_EQ(Convert::toString(wide(u"abc")), "");
    EXPECT_EQ(units(Convert::toVector("abc")), std::u16string(1, u'\0'));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_FALSE(calls()[0].hasOutput);
    EXPECT_FALSE(calls()[1].hasOutput);
}

TEST_F(Seam, WhatTheConverterLeavesUnwrittenStaysZero) {
    codePageScript().skipConverting = true;
    EXPECT_EQ(Convert::toString(wide(u"abc")), "");
    const WideBuffer buffer = Convert::toVector("abc");
    EXPECT_EQ(units(buffer), std::u16string(4, u'\0'));  // all n units, all zero
}

// The platform's converter may take an unfinished sequence at the end
// together with the terminator: the buffer still ends with one zero unit.
TEST_F(Seam, ToVectorRestoresATerminatorTheConverterSwallowed) {
    codePageScript().swallowTerminator = true;
    const WideBuffer buffer = Convert::toVector("ab\xF0");
    EXPECT_EQ(units(buffer), std::u16string(u"ab\uFFFD\0", 4));
    EXPECT_EQ(buffer.capacity(), buffer.size());
}

// Lengths whose count, with the terminator, would not fit a signed 32-bit
// count end as a failed measurement; the largest that fits reaches the
// converter whole. The double answers without reading, so nothing this
// large is allocated.
TEST_F(Seam, CountsThatDoNotFitInt32AreAFailedMeasurement) {
    auto& script = codePageScript();
    script.readInput = false;
    script.measuredAnswer = 0;
    const char narrow[1] = {};
    const WideChar wideText[1] = {};
    const std::size_t largest = INT_MAX - 1;

    EXPECT_EQ(vdi::detail::wideFromUtf8(narrow, largest).size(), 1u);
    EXPECT_EQ(vdi::detail::utf8FromWide(wideText, largest), "");
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].srcCount, INT_MAX);
    EXPECT_EQ(calls()[1].srcCount, INT_MAX);

    for (const std::size_t tooLong :
         {largest + 1, static_cast<std::size_t>(UINT32_MAX), static_cast<std::size_t>(-1)}) {
        const WideBuffer buffer = vdi::detail::wideFromUtf8(narrow, tooLong);
        ASSERT_EQ(buffer.size(), 1u);
        EXPECT_EQ(buffer[0], WideChar{0});
        EXPECT_EQ(vdi::detail::utf8FromWide(wideText, tooLong), "");
    }
    EXPECT_EQ(calls().size(), 2u) << "the converter was asked about a count that does not fit";
}

}  // namespace
