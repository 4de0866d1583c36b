// Our own converter, checked against the tables and against ICU.
#include "utf/Utf.h"

#include "support/IcuOracle.h"
#include "support/SharedData.h"
#include "support/Text.h"
#include "support/Utf8Cases.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vdi::test::difference;
using vdi::test::hex;

// Measures, then converts into exactly the measured room, and checks that the
// two passes agree.
std::u16string toUtf16(const std::string& utf8) {
    const std::size_t measured = vdi::utf::utf16Length(utf8.data(), utf8.size());
    std::u16string out(measured, u'\0');
    const std::size_t written =
        vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), measured);
    EXPECT_EQ(written, measured) << hex(utf8);
    return out;
}

std::string toUtf8(const std::u16string& utf16) {
    const std::size_t measured = vdi::utf::utf8Length(utf16.data(), utf16.size());
    std::string out(measured, '\0');
    const std::size_t written =
        vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out.data(), measured);
    EXPECT_EQ(written, measured) << hex(utf16);
    return out;
}

TEST(OwnConverter, MatchesTheTables) {
    for (const auto* table :
         {&vdi::test::wellFormedUtf8Cases(), &vdi::test::illFormedUtf8Cases()}) {
        for (const auto& c : *table) {
            EXPECT_EQ(hex(toUtf16(c.utf8)), hex(c.utf16)) << c.what;
        }
    }
    for (const auto& c : vdi::test::utf16Cases()) {
        EXPECT_EQ(hex(toUtf8(c.utf16)), hex(c.utf8)) << c.what;
    }
}

TEST(OwnConverter, ZeroUnitsAreTextLikeAnyOther) {
    EXPECT_EQ(toUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(toUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

TEST(OwnConverter, RefusesAnOutputTooSmallAndNeverWritesPastIt) {
    const std::string utf8 = "abcdefghij\xF0\x9F\x98\x80xyz\xE2\x82\xAC";
    const std::size_t needed = vdi::utf::utf16Length(utf8.data(), utf8.size());
    for (std::size_t room = 0; room < needed; ++room) {
        std::u16string out(needed + 1, u'#');
        EXPECT_EQ(vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), room), 0u) << room;
        EXPECT_EQ(out.find_first_not_of(u'#', room), std::u16string::npos) << room;
    }
    const std::u16string utf16 = u"abcdefghij\U0001F600xyz\u20AC\u00E9";
    const std::size_t bytes = vdi::utf::utf8Length(utf16.data(), utf16.size());
    for (std::size_t room = 0; room < bytes; ++room) {
        std::string out(bytes + 1, '#');
        EXPECT_EQ(vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out.data(), room), 0u) << room;
        EXPECT_EQ(out.find_first_not_of('#', room), std::string::npos) << room;
    }
}

// Every sequence of one, two and three bytes, against ICU. The sequences are
// joined with an ASCII letter between them, which ends any sequence in both
// decoders, so each one is decoded as if alone.
TEST(OwnConverter, EveryShortByteSequenceMatchesIcu) {
    std::string batch;
    const auto flush = [&] {
        ASSERT_EQ(difference(toUtf16(batch), vdi::test::icuUtf8ToUtf16(batch)), "");
        batch.clear();
    };
    for (unsigned length = 1; length <= 3; ++length) {
        const unsigned total = 1u << (8 * length);
        for (unsigned value = 0; value < total; ++value) {
            for (unsigned i = 0; i < length; ++i) {
                batch.push_back(static_cast<char>(value >> (8 * i)));
            }
            batch.push_back('|');
            if (batch.size() > (1u << 16)) {
                flush();
            }
        }
    }
    flush();
}

// Random mixes biased towards the bytes where decoders go wrong.
TEST(OwnConverter, RandomIllFormedMixesMatchIcu) {
    static const unsigned char kInteresting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                                 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC,
                                                 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5,
                                                 0xF7, 0xF8, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> length(1, 80);
    std::uniform_int_distribution<int> pick(0, sizeof(kInteresting) - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int round = 0; round < 100000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& byte : text) {
            byte = static_cast<char>(random() % 2 ? kInteresting[pick(random)] : anyByte(random));
        }
        ASSERT_EQ(hex(toUtf16(text)), hex(vdi::test::icuUtf8ToUtf16(text))) << hex(text);
    }
}

TEST(OwnConverter, RandomUtf16WithUnpairedSurrogatesMatchesIcu) {
    static const char16_t kInteresting[] = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF,
                                            0x0800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00,
                                            0xDFFF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF};
    std::mt19937 random(18122026);
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> pick(0, sizeof(kInteresting) / sizeof(char16_t) - 1);
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    for (int round = 0; round < 100000; ++round) {
        std::u16string text(static_cast<std::size_t>(length(random)), u'\0');
        for (char16_t& unit : text) {
            unit =
                static_cast<char16_t>(random() % 2 ? kInteresting[pick(random)] : anyUnit(random));
        }
        ASSERT_EQ(hex(toUtf8(text)), hex(vdi::test::icuUtf16ToUtf8(text))) << hex(text);
    }
}

// A well-known decoder stress test, one case a line.
TEST(OwnConverter, DecoderStressTestMatchesIcuLineByLine) {
    const auto file = vdi::test::readSharedFile("testdata/UTF-8-test.txt");
    if (!file) {
        GTEST_SKIP() << "no testdata/UTF-8-test.txt under " << vdi::test::sharedDir()
                     << " (set VDI_SHARED_DIR to run this test)";
    }
    std::istringstream lines(*file);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        EXPECT_EQ(hex(toUtf16(line)), hex(vdi::test::icuUtf8ToUtf16(line))) << "line " << number;
    }
    EXPECT_GT(number, 100);
}

// Overlong forms of "/" and of a zero byte, of every length, never decode to them.
TEST(OwnConverter, OverlongFormsNeverDecodeToTheirCharacter) {
    const std::string overlongs[] = {
        "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xF8\x80\x80\x80\xAF",
        "\xC0\x80", "\xE0\x80\x80", "\xF0\x80\x80\x80"};
    for (const auto& overlong : overlongs) {
        const std::u16string decoded = toUtf16(overlong);
        EXPECT_EQ(decoded.find(u'/'), std::u16string::npos) << hex(overlong);
        EXPECT_EQ(decoded.find(u'\0'), std::u16string::npos) << hex(overlong);
        EXPECT_EQ(decoded.find_first_not_of(u'\uFFFD'), std::u16string::npos) << hex(overlong);
    }
}

}  // namespace
