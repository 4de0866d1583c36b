// What the identifier conversions hand the framework and what they do with
// its answers, seen through a recording build of the framework's functions.
#include <vdi/Convert.h>

#include "doubles/RecordingFramework.h"
#include "support/FailingAllocator.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using vdi::test::FrameworkError;
using vdi::test::frameworkScript;
using vdi::test::units;
using vdi::test::wide;

// Looks at the identifier conversions from the framework's side, through a double that logs the
// texts its parser receives and answers as scripted. A test first sets a status, a formatted text
// or a throw, then calls Convert, and last compares the log, the returned bytes or the number of
// live allocations. The script is shared by all tests in the program, which makes its state part
// of each test's setup.
class FrameworkCalls : public ::testing::Test {
protected:
    // Without this reset, a throw flag or logged texts from an earlier test would carry over.
    void SetUp() override { frameworkScript() = {}; }
    const auto& parsed() const { return frameworkScript().parsed; }
};

// The parameter is the common base, so one helper serves both kinds of identifier. Copying into a
// byte array lets the raw bytes be compared without knowing the members.
bool allBytesAre(const TQX::TQXGUIDBase& identifier, unsigned char value) {
    unsigned char bytes[sizeof(identifier)];
    std::memcpy(bytes, &identifier, sizeof(bytes));
    for (unsigned char byte : bytes) {
        if (byte != value) {
            return false;
        }
    }
    return true;
}

// The text is cut at the first zero, so "ab", a zero and "cd" arrive as "ab". The unpaired
// surrogate arrives as the replacement character, bytes EF BF BD.
TEST_F(FrameworkCalls, TheParserReceivesTheUtf8FormBeforeTheFirstZero) {
    const struct {
        std::u16string text;
        std::string received;
    } cases[] = {
        {u"plain words", "plain words"},
        {u"", ""},
        {std::u16string(u"\0abc", 4), ""},
        {std::u16string(u"ab\0cd", 5), "ab"},
        {u"caf\u00E9 \u20AC\U0001F600", "caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80"},
        {std::u16string{u'x', u'\xDC00'}, "x\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        // Clearing the log for each case makes entry 0 the GUID call and entry 1 the EID call of
        // this case.
        frameworkScript().parsed.clear();
        (void)Convert::toTQXGUID(wide(c.text));
        (void)Convert::toEid(wide(c.text));
        // A fatal check, because the two lines below index the log.
        ASSERT_EQ(parsed().size(), 2u);
        EXPECT_EQ(parsed()[0], c.received);
        EXPECT_EQ(parsed()[1], c.received);
    }
}

TEST_F(FrameworkCalls, EachRecordOverloadParsesExactlyItsMember) {
    IWcfBridge::DesktopPool pool{wide(u"pool guid"), wide(u"name"), wide(u"about"), 1, true};
    IWcfBridge::VirtualEnvironmentInfo env{wide(u"env guid"), wide(u"env eid"), wide(u"n"),
                                           wide(u"v")};
    IWcfBridge::VirtualizationHost host{wide(u"host eid"), wide(u"name"), wide(u"addr"), 0};
    IWcfBridge::ManagedDesktop desktop{};
    desktop.name = wide(u"name");
    desktop.hostEid = wide(u"host");
    desktop.eid = wide(u"desktop eid");

    (void)Convert::toTQXGUID(pool);
    (void)Convert::toTQXGUID(env);
    (void)Convert::toEid(env);
    (void)Convert::toEid(host);
    (void)Convert::toEid(desktop);
    // The log must match in order and in length, so parsing a second member of a record would fail
    // as surely as parsing the wrong one.
    const std::vector<std::string> expected = {"pool guid", "env guid", "env eid", "host eid",
                                               "desktop eid"};
    EXPECT_EQ(parsed(), expected);
}

// The bytes must be the same for status 0 and for failures, so a conversion that returned a nil
// identifier on an error status would fail here.
TEST_F(FrameworkCalls, TheParseStatusIsDiscardedAndTheParsedBytesReturned) {
    for (int status : {0, 1, -1, 42}) {
        frameworkScript().parseStatus = status;
        EXPECT_TRUE(allBytesAre(Convert::toTQXGUID(wide(u"x")), 0xA5)) << status;
        EXPECT_TRUE(allBytesAre(Convert::toEid(wide(u"x")), 0xA5)) << status;
    }
}

TEST_F(FrameworkCalls, GuidToVectorWidensTheFrameworksText) {
    // The literal is split because d is a hex digit: written in one piece, the escape for AF would
    // swallow it.
    frameworkScript().formatted =
        "{gu\xC3\xAF"
        "d}";
    // Two UTF-8 bytes become the single unit 00EF, so the text has six units and the closing zero
    // makes seven. An empty text still gives that one zero.
    EXPECT_EQ(units(Convert::toVector(TQX::TQXGUID())), std::u16string(u"{gu\u00EFd}\0", 7));
    frameworkScript().formatted = "";
    EXPECT_EQ(units(Convert::toVector(TQX::TQXGUID())), std::u16string(1, u'\0'));
}

TEST_F(FrameworkCalls, FrameworkExceptionsReachTheCallerAndNothingLeaks) {
    const WideString longText = wide(u"a text long enough to be on the heap, not in the string");
    // Counted after longText is made, so its own memory is in both counts and cancels out.
    const long live = vdi::test::liveAllocations();
    frameworkScript().throwOnParse = true;
    EXPECT_THROW((void)Convert::toTQXGUID(longText), FrameworkError);
    EXPECT_THROW((void)Convert::toEid(longText), FrameworkError);
    IWcfBridge::ManagedDesktop desktop{};
    desktop.eid = longText;
    EXPECT_THROW((void)Convert::toEid(desktop), FrameworkError);

    frameworkScript().throwOnFormat = true;
    EXPECT_THROW((void)Convert::toVector(TQX::TQXGUID()), FrameworkError);
    // The desktop still refers to the long text and the script may hold logged ones; both are
    // emptied first so that the final count shows only what the conversions left behind.
    desktop = {};
    frameworkScript() = {};
    EXPECT_EQ(vdi::test::liveAllocations(), live);
}

}  // namespace
