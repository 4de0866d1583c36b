// The platform's converter behind Convert, against our own converter, on
// text built to meet every ill-formed case at the start, the middle and the
// end. Where they differ, the difference must belong to a known class of
// what the platform does otherwise; each class is counted and reported, and
// any other difference fails with the input in hex. Where the build puts our
// own converter behind Convert, no difference is allowed at all.
#include <vdi/Convert.h>

#include "support/OwnConverter.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using vdi::test::hex;

// Runs of U+FFFD (UTF-16) or of EF BF BD (UTF-8) as one.
std::u16string oneReplacementARun(std::u16string text) {
    text.erase(std::unique(text.begin(), text.end(),
                           [](char16_t a, char16_t b) { return a == u'\uFFFD' && b == a; }),
               text.end());
    return text;
}

std::u16string withTerminator(std::u16string text) {
    text.push_back(u'\0');
    return text;
}

// How the platform's own conversion of a UTF-8 text, with its terminator,
// ends: with the terminator's zero, or without it.
bool platformKeepsTheTerminator(const std::string& text) {
    const int count = static_cast<int>(text.size() + 1);
    const int measured = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), count, nullptr, 0);
    std::vector<wchar_t> out(static_cast<std::size_t>(measured) + 1, L'#');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), count, out.data(), measured);
    return measured > 0 && out[static_cast<std::size_t>(measured) - 1] == L'\0';
}

// The class of difference between what Convert gave for a UTF-8 text and
// what our own converter gives; empty for a difference of no known class.
std::string classifyUtf8(const std::string& text, const std::u16string& platform,
                         const std::u16string& own) {
    const std::string restored =
        platformKeepsTheTerminator(text) ? "" : ", its terminator restored by the library";
    if (platform == own) {
        return "same" + restored;
    }
    if (oneReplacementARun(platform) == oneReplacementARun(own)) {
        return "another number of U+FFFD for an ill-formed run" + restored;
    }
    // A sequence left unfinished just before the end takes the bytes after
    // it, up to the end, into its U+FFFD.
    for (std::size_t taken = 1; taken <= 3 && taken < text.size(); ++taken) {
        const std::string head = text.substr(0, text.size() - taken - 1);
        const auto lead = static_cast<unsigned char>(text[head.size()]);
        if (lead >= 0xC2 && lead <= 0xF4 &&
            oneReplacementARun(platform) ==
                oneReplacementARun(withTerminator(vdi::test::ownToUtf16(head) + u"\uFFFD"))) {
            return "an unfinished sequence takes the " + std::to_string(taken) +
                   " byte(s) after it up to the end" + restored;
        }
    }
    return {};
}

struct Piece {
    const char* what;
    std::u16string utf16;  // for the UTF-16 side; empty where there is none
    std::string utf8;      // for the UTF-8 side
};

std::vector<Piece> prefixes() {
    return {{"nothing", u"", ""},
            {"ASCII", u"abc", "abc"},
            {"French", u"d\u00E9j\u00E0", "d\xC3\xA9j\xC3\xA0"},
            {"Russian", u"\u041F\u0440\u0438", "\xD0\x9F\xD1\x80\xD0\xB8"},
            {"Chinese", u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
            {"emoji", u"\U0001F600", "\xF0\x9F\x98\x80"}};
}

std::vector<Piece> suffixes() {
    std::vector<Piece> pieces = prefixes();
    pieces.push_back({"one letter", u"z", "z"});
    pieces.push_back({"a zero", std::u16string(1, u'\0'), std::string(1, '\0')});
    pieces.push_back({"a zero, then ASCII", std::u16string(u"\0z", 2), std::string("\0z", 2)});
    return pieces;
}

std::vector<std::string> specialUtf8() {
    std::vector<std::string> pieces = {
        // Sequences cut short, of every length.
        "\xC3", "\xE2", "\xE2\x82", "\xF0", "\xF0\x9F", "\xF0\x9F\x98", "\xF4\x8F\xBF",
        // Overlong forms.
        "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x80\x80\xAF",
        "\xF0\x8F\xBF\xBF", "\xC0\x80",
        // Encoded surrogates, lone and paired.
        "\xED\xA0\x80", "\xED\xBF\xBF", "\xED\xA0\xBD\xED\xB8\x80",
        // Beyond U+10FFFF, and the old five- and six-byte forms.
        "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80",
        // Stray continuations, and a lead followed by a zero byte.
        "\x80", "\xBF\x80", std::string("\xE2\0", 2), std::string("\xF0\x9F\0", 3),
        // An embedded zero byte.
        std::string(1, '\0')};
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        pieces.push_back(std::string(1, static_cast<char>(byte)));  // C0, C1, F5..FF among them
    }
    return pieces;
}

std::vector<std::u16string> specialUtf16() {
    return {{u'\xD83D', u'\xDE00'},
            {u'\xD800'},
            {u'\xDBFF'},
            {u'\xDC00'},
            {u'\xDFFF'},
            {u'\xDE00', u'\xD83D'},
            {u'\xD800', u'\xD800'},
            {u'\xD800', u'a'},
            {u'\xD800', u'\0'},
            {u'\0'},
            {u'\xFFFE'},
            {u'\xFFFF'}};
}

class PlatformDifferences : public ::testing::Test {
protected:
    void count(const std::string& klass, const std::string& example) {
        auto& seen = classes_[klass];
        if (seen.times++ == 0) {
            seen.example = example;
        }
    }
    // Each class, how often it was met, and its first input.
    void TearDown() override {
        for (const auto& [klass, seen] : classes_) {
            std::printf("  %5d  %s (first: %s)\n", seen.times, klass.c_str(), seen.example.c_str());
        }
    }

private:
    struct Seen {
        int times = 0;
        std::string example;
    };
    std::map<std::string, Seen> classes_;
};

TEST_F(PlatformDifferences, Utf8ToUtf16DiffersOnlyInKnownWays) {
    for (const Piece& prefix : prefixes()) {
        for (const std::string& special : specialUtf8()) {
            for (const Piece& suffix : suffixes()) {
                const std::string text = prefix.utf8 + special + suffix.utf8;
                const std::u16string platform = vdi::test::units(Convert::toVector(text));
                const std::u16string own = withTerminator(vdi::test::ownToUtf16(text));
                ASSERT_FALSE(platform.empty()) << hex(text);
                ASSERT_EQ(platform.back(), u'\0') << hex(text);
                if (!VDI_TEST_PLATFORM_CONVERTER) {
                    EXPECT_EQ(hex(platform), hex(own)) << "input " << hex(text);
                    count(platform == own ? "same" : "unknown", hex(text));
                    continue;
                }
                const std::string klass = classifyUtf8(text, platform, own);
                EXPECT_FALSE(klass.empty()) << "input " << hex(text) << "\nplatform "
                                            << hex(platform) << "\nown      " << hex(own);
                count(klass, hex(text) + " -> " + hex(platform) + ", own " + hex(own));
            }
        }
    }
}

TEST_F(PlatformDifferences, Utf16ToUtf8DiffersOnlyInKnownWays) {
    for (const Piece& prefix : prefixes()) {
        for (const std::u16string& special : specialUtf16()) {
            for (const Piece& suffix : suffixes()) {
                const std::u16string text = prefix.utf16 + special + suffix.utf16;
                const std::string platform = Convert::toString(vdi::test::wide(text));
                std::string own = vdi::test::ownToUtf8(text);
                own.resize(std::min(own.size(), own.find('\0')));
                EXPECT_EQ(hex(platform), hex(own)) << "input " << hex(text);
                count(platform == own ? "same" : "unknown", hex(text));
            }
        }
    }
}

}  // namespace
