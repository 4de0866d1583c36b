// The identifier conversions where the text cannot be measured: the seam's
// converter fails as scripted, and a recording framework shows what its
// parser is handed.
#include <vdi/Convert.h>

#include "doubles/RecordingFramework.h"
#include "doubles/ScriptedCodePage.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace {

using vdi::test::codePageScript;
using vdi::test::frameworkScript;
using vdi::test::wide;

TEST(IdentifierSeam, AFailedMeasurementReachesTheParserAsTheEmptyText) {
    codePageScript() = {};
    codePageScript().failMeasuring = true;
    frameworkScript() = {};
    IWcfBridge::ManagedDesktop desktop{};
    desktop.eid = wide(u"host-7");
    (void)Convert::toTQXGUID(wide(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    (void)Convert::toEid(desktop);
    const auto& parsed = frameworkScript().parsed;
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0], "");
    EXPECT_EQ(parsed[1], "");
    EXPECT_EQ(frameworkScript().nullTexts, 0) << "the parser was handed a null pointer";
}

}  // namespace
