// Identifiers through the library and the framework's own identifier libraries.
#include <vdi/Convert.h>

#include "support/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vdi::test::units;
using vdi::test::wide;

// Checks the way from wide text or a bridge record to a TQXGUID or TQXEID, and from a TQXGUID back
// to text. Parsing is the framework's job, so results are compared with a direct framework parse,
// with another spelling of the same identifier, or with the default identifier where the text does
// not parse. The record tests put different texts into different members, so reading the wrong
// member gives an unequal result.
constexpr char16_t kGuidText[] = u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
constexpr char16_t kEidText[] = u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
constexpr char16_t kOtherText[] = u"{11111111-2222-3333-4444-555555555555}";

// What the framework makes of a UTF-8 text on its own.
template <typename Identifier>
Identifier frameworkParse(const std::string& utf8) {
    // The parse status is ignored, as a text that fails to parse leaves its mark only in the
    // identifier returned.
    Identifier identifier;
    identifier.fromString(utf8.c_str());
    return identifier;
}

// The comparison with a default identifier matters: if both parses failed, the two results would
// be equal and the first check would pass for nothing.
TEST(Identifiers, TextParsesToWhatTheFrameworkGivesForItsUtf8Form) {
    const TQX::TQXGUID guid = Convert::toTQXGUID(wide(kGuidText));
    EXPECT_EQ(guid, frameworkParse<TQX::TQXGUID>("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    EXPECT_NE(guid, TQX::TQXGUID());
    // The first eight hex digits are read as one number, so this holds whatever the byte order in
    // memory.
    EXPECT_EQ(guid.data1, 0x6F9619FFu);

    const TQX::TQXEID eid = Convert::toEid(wide(kEidText));
    EXPECT_EQ(eid, frameworkParse<TQX::TQXEID>("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    EXPECT_NE(eid, TQX::TQXEID());
}

// Braces may be left out and the case of the digits may be mixed, for both kinds of identifier.
TEST(Identifiers, EveryAcceptedSpellingGivesTheSameIdentifier) {
    const TQX::TQXGUID expected = Convert::toTQXGUID(wide(kGuidText));
    for (const char16_t* spelling :
         {u"6F9619FF-8B86-D011-B42D-00C04FC964FF", u"{6f9619ff-8b86-d011-b42d-00c04fc964ff}",
          u"6f9619ff-8B86-d011-B42D-00c04FC964ff"}) {
        EXPECT_EQ(Convert::toTQXGUID(wide(spelling)), expected)
            << Convert::toString(wide(spelling));
        EXPECT_EQ(Convert::toEid(wide(spelling)), Convert::toEid(wide(kGuidText)));
    }
}

TEST(Identifiers, GuidToVectorGivesTheFrameworksCanonicalText) {
    const TQX::TQXGUID guid = Convert::toTQXGUID(wide(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    // The array size counts the terminator: 38 visible characters and one zero make 39 units.
    // Passing the length keeps that zero in the expected string, where the pointer constructor
    // would drop it. The 39 given for the nil text below works the same way.
    const std::u16string expected(kGuidText, sizeof(kGuidText) / sizeof(char16_t));
    EXPECT_EQ(units(Convert::toVector(guid)), expected);  // ends with its one zero unit
    EXPECT_EQ(units(Convert::toVector(TQX::TQXGUID())),
              std::u16string(u"{00000000-0000-0000-0000-000000000000}", 39));
}

// Texts that are no identifier return normally, with the identifier as the
// framework's failed parse left it: here, the nil value it was made with.
TEST(Identifiers, TextsThatAreNoIdentifierGiveTheUnparsedIdentifier) {
    // Among these are a text one digit short, one without its closing brace, one without hyphens
    // and one with a G for a digit. The text with a leading zero unit holds a complete identifier
    // behind it, yet counts as empty. The last three go beyond ASCII: an accented letter, a
    // full-width digit and an unpaired surrogate.
    const std::u16string texts[] = {
        u"",
        u"desktop pool seven",
        u"{6F9619FF-8B86-D011-B42D-00C04FC964F}",
        u"{6F9619FF-8B86-D011-B42D-00C04FC964FF",
        u"6F9619FF8B86D011B42D00C04FC964FF",
        u"{6F9619FF-8B86-D011-B42D-00C04FC964FG}",
        std::u16string(u"\0{6F9619FF-8B86-D011-B42D-00C04FC964FF}", 39),
        u"{6F9619FF-8B86-D011-B42D-00C04FC964F\u00C9}",
        u"{\uFF16F9619FF-8B86-D011-B42D-00C04FC964FF}",
        std::u16string{u'{', u'\xD800', u'}'},
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Convert::toTQXGUID(wide(text)), TQX::TQXGUID()) << vdi::test::hex(text);
        EXPECT_EQ(Convert::toEid(wide(text)), TQX::TQXEID()) << vdi::test::hex(text);
    }
}

// The parser takes a zero-terminated string, so the 38 characters in front of the zero are a
// complete identifier and the junk after it is not seen.
TEST(Identifiers, OnlyTheTextBeforeAnEmbeddedZeroCounts) {
    std::u16string text(kGuidText);
    text += u'\0';
    text += u"trailing junk";
    EXPECT_EQ(Convert::toTQXGUID(wide(text)), Convert::toTQXGUID(wide(kGuidText)));
    EXPECT_EQ(Convert::toEid(wide(text)), Convert::toEid(wide(kGuidText)));
}

// Each record overload reads its one member: filling every other member with
// other identifiers, or with text that does not parse, changes nothing.
TEST(Identifiers, RecordsYieldTheIdentifierOfTheirOwnMember) {
    // The initialisers follow member order, with guid first; the name and the description get
    // other valid identifiers that must not be picked up.
    IWcfBridge::DesktopPool pool{wide(kGuidText), wide(kOtherText), wide(kEidText), 12, true};
    EXPECT_EQ(Convert::toTQXGUID(pool), Convert::toTQXGUID(wide(kGuidText)));

    IWcfBridge::VirtualizationHost host{wide(kEidText), wide(kGuidText), wide(kOtherText), 3};
    EXPECT_EQ(Convert::toEid(host), Convert::toEid(wide(kEidText)));

    // Empty braces start all members at empty or zero; the loop then puts a valid but wrong
    // identifier into the other texts.
    IWcfBridge::ManagedDesktop desktop{};
    for (WideString* other : {&desktop.name, &desktop.dnsName, &desktop.poolGuid, &desktop.hostEid,
                              &desktop.assignedUser, &desktop.ipAddress, &desktop.operatingSystem,
                              &desktop.agentVersion}) {
        *other = wide(kOtherText);
    }
    desktop.eid = wide(kEidText);
    EXPECT_EQ(Convert::toEid(desktop), Convert::toEid(wide(kEidText)));
}

// First only the guid parses, then only the eid, so a bad text in one member must not spoil the
// other's result.
TEST(Identifiers, VirtualEnvironmentMembersAreReadIndependently) {
    IWcfBridge::VirtualEnvironmentInfo env{wide(kGuidText), wide(u"not an eid"), wide(kOtherText),
                                           wide(kOtherText)};
    EXPECT_EQ(Convert::toTQXGUID(env), Convert::toTQXGUID(wide(kGuidText)));
    EXPECT_EQ(Convert::toEid(env), TQX::TQXEID());

    env.guid = wide(u"not a guid");
    env.eid = wide(kEidText);
    EXPECT_EQ(Convert::toTQXGUID(env), TQX::TQXGUID());
    EXPECT_EQ(Convert::toEid(env), Convert::toEid(wide(kEidText)));
}

TEST(Identifiers, RecordsAreNotChanged) {
    IWcfBridge::ManagedDesktop desktop{};
    desktop.eid = wide(kEidText);
    // An unchanged buffer address shows that the conversion did not swap the record's text for
    // another buffer; the text itself is compared afterwards.
    const WideChar* before = desktop.eid.GetString();
    (void)Convert::toEid(desktop);
    EXPECT_EQ(desktop.eid.GetString(), before);
    EXPECT_EQ(Convert::toString(desktop.eid), Convert::toString(wide(kEidText)));
}

// The class has no state, so only the returned reference can be checked.
TEST(Convert, AssignmentCopiesNothingAndReturnsTheTarget) {
    Convert target;
    const Convert source;
    EXPECT_EQ(&(target = source), &target);
}

}  // namespace
