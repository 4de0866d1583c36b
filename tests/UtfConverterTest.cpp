// Our own converter, checked against the tables.
#include "utf/Paths.h"
#include "utf/Utf.h"

#include "support/GuardedPages.h"
#include "support/MixedText.h"
#include "support/OwnConverter.h"
#include "support/Text.h"
#include "support/Utf8Cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class OwnConverter : public vdi::test::EveryKernel {};

INSTANTIATE_TEST_SUITE_P(EveryKernel, OwnConverter, ::testing::ValuesIn(vdi::test::allKernels()),
                         vdi::test::kernelName);

using vdi::test::hex;
using vdi::test::ownToUtf16;
using vdi::test::ownToUtf8;

// Each case alone, and inside ASCII runs of lengths that put it at every
// place of a vector block, so that the block paths meet it too.
TEST_P(OwnConverter, MatchesTheTables) {
    for (const std::size_t before : {0u, 1u, 7u, 15u, 16u, 17u, 31u, 33u}) {
        const std::string head(before, 'a');
        const std::string tail(40, 'z');
        const std::u16string head16(head.begin(), head.end());
        const std::u16string tail16(tail.begin(), tail.end());
        for (const auto* table :
             {&vdi::test::wellFormedUtf8Cases(), &vdi::test::illFormedUtf8Cases()}) {
            for (const auto& c : *table) {
                EXPECT_EQ(hex(ownToUtf16(head + c.utf8 + tail, GetParam())),
                          hex(head16 + c.utf16 + tail16))
                    << c.what << " after " << before;
            }
        }
        for (const auto& c : vdi::test::utf16Cases()) {
            EXPECT_EQ(hex(ownToUtf8(head16 + c.utf16 + tail16, GetParam())),
                      hex(head + c.utf8 + tail))
                << c.what << " after " << before;
        }
    }
    for (const auto& c : vdi::test::wellFormedUtf8Cases()) {
        EXPECT_EQ(hex(ownToUtf16(c.utf8, GetParam())), hex(c.utf16)) << c.what;
    }
}

// Texts of every short length with one character of each width, or an
// ill-formed part, at every place: the short-text paths and the padded or
// masked last blocks of each kernel meet it wherever it is.
TEST_P(OwnConverter, ShortTextsWithOneOtherCharacterAnywhere) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
        bool bothWays;
    } others[] = {
        {"U+00E9", "\xC3\xA9", u"\u00E9", true},
        {"U+20AC", "\xE2\x82\xAC", u"\u20AC", true},
        {"U+1F600", "\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"FF", "\xFF", u"\uFFFD", false},
        {"a cut sequence", "\xE2\x82", u"\uFFFD", false},
    };
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const auto& other : others) {
                const std::string head(at, 'a');
                const std::string tail(length - at - 1, 'z');
                const std::u16string head16(head.begin(), head.end());
                const std::u16string tail16(tail.begin(), tail.end());
                const std::string utf8 = head + other.utf8 + tail;
                const std::u16string utf16 = head16 + other.utf16 + tail16;
                ASSERT_EQ(hex(ownToUtf16(utf8, GetParam())), hex(utf16))
                    << other.what << " at " << at << " of " << length;
                if (other.bothWays) {
                    ASSERT_EQ(hex(ownToUtf8(utf16, GetParam())), hex(utf8))
                        << other.what << " at " << at << " of " << length;
                }
            }
        }
    }
    // A lone surrogate, which becomes EF BF BD.
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::u16string utf16(length, u'x');
            utf16[at] = u'\xDC00';
            std::string utf8(length - 1, 'x');
            utf8.insert(at, "\xEF\xBF\xBD");
            ASSERT_EQ(hex(ownToUtf8(utf16, GetParam())), hex(utf8)) << at << " of " << length;
        }
    }
}

// Surrogates in every arrangement, at every place of texts up to 48 units
// among pairs, ASCII and CJK: whole pairs, lone halves, a high half before
// a pair or at the end, halves the wrong way round. Short texts convert in
// one register and the last units of longer ones sixteen at a time, so a
// pair falls across every place of such a step, its ends included. Texts
// that end around the next groups of 32 units, which short texts take one
// at a time, have them across every group's ends too.
TEST_P(OwnConverter, SurrogatesInEveryArrangementAnywhereInShortTexts) {
    const std::u16string backgrounds[] = {u"\U0001F600\U0001F680", u"ab", u"\u4E2D\u00E9"};
    const std::u16string pieces[] = {u"\U0010FFFF",       u"\xD800",       u"\xDFFF",
                                     u"\xDBFF\U00010000", u"\xDC00\xD800", u"\xD83D\xD83D\xDE00"};
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length <= 48; ++length) {
        lengths.push_back(length);
    }
    for (const std::size_t groups : {2u, 3u, 4u, 5u}) {
        for (const std::size_t length : {32 * groups - 1, 32 * groups, 32 * groups + 1}) {
            lengths.push_back(length);
        }
    }
    for (const std::u16string& background : backgrounds) {
        std::u16string filler;
        while (filler.size() < lengths.back()) {
            filler += background;
        }
        for (const std::size_t length : lengths) {
            for (const std::u16string& piece : pieces) {
                for (std::size_t at = 0; at + piece.size() <= length; ++at) {
                    std::u16string utf16 = filler.substr(0, length);  // may cut a pair
                    utf16.replace(at, piece.size(), piece);
                    const std::string utf8 = ownToUtf8(utf16, GetParam());
                    const std::string expected = ownToUtf8(utf16, vdi::utf::Kernel::scalar);
                    ASSERT_TRUE(utf8 == expected)
                        << hex(utf16) << " gives " << hex(utf8) << ", not " << hex(expected);
                }
            }
        }
    }
}

// Texts long enough for every counter a kernel keeps in its lanes to pass
// its limits, in each width.
TEST_P(OwnConverter, LongTextsOfEachWidthMeasureAndConvertWhole) {
    const struct {
        char16_t unit;
        const char* utf8;
    } widths[] = {{u'a', "a"}, {u'\u00E9', "\xC3\xA9"}, {u'\u4E2D', "\xE4\xB8\xAD"}};
    for (const auto& width : widths) {
        const std::u16string utf16(300001, width.unit);
        std::string utf8;
        for (std::size_t i = 0; i < utf16.size(); ++i) {
            utf8 += width.utf8;
        }
        EXPECT_EQ(vdi::utf::utf8Length(utf16.data(), utf16.size(), GetParam()), utf8.size())
            << hex(utf8.substr(0, 3));
        EXPECT_EQ(vdi::utf::utf16Length(utf8.data(), utf8.size(), GetParam()), utf16.size())
            << hex(utf8.substr(0, 3));
        EXPECT_TRUE(ownToUtf8(utf16, GetParam()) == utf8) << hex(utf8.substr(0, 3));
        EXPECT_TRUE(ownToUtf16(utf8, GetParam()) == utf16) << hex(utf8.substr(0, 3));
    }
}

// The capacity the library converts into, where a kernel counts it: the
// exact length of well-formed text of every width, with ASCII text marked;
// fewer units than ill-formed text takes where its continuation bytes
// balance its leads (a conversion into it then refuses, and the library
// measures); and none, the text marked ill-formed, where the count sees a
// fault. Each text spans several of the count's blocks. A kernel that does
// not count measures every text.
TEST_P(OwnConverter, CapacityFollowsHowContinuationBytesStandAgainstLeads) {
    enum class Shows { ascii, count, fault, measure };
    const struct {
        const char* what;
        std::string piece;
        std::size_t times;
        Shows shows;
    } cases[] = {
        {"ASCII", "prose, ", 1000, Shows::ascii},
        {"well-formed", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", 1000, Shows::count},
        {"balanced overlongs", "prose\xE0\x80\xAF", 1000, Shows::count},
        {"encoded surrogates", "\xED\xA0\x80", 3000, Shows::count},
        {"lone leads",
         "\xC3\xA9t\xC3"
         "e ",
         1000, Shows::fault},
        {"cut four-byte sequences", "\xF0\x9F\x98x", 2000, Shows::fault},
        {"bytes never in UTF-8", "\xFF", 8000, Shows::fault},
        {"lone continuations", "\x80", 8000, Shows::fault},
        {"one lone lead at the end", std::string(9000, 'a') + "\xC3", 1, Shows::fault},
    };
    const bool counts = vdi::utf::kernelInfo(GetParam()).vector;
    for (const auto& c : cases) {
        std::string utf8;
        for (std::size_t i = 0; i < c.times; ++i) {
            utf8 += c.piece;
        }
        const std::size_t measured = vdi::utf::utf16Length(utf8.data(), utf8.size(), GetParam());
        const vdi::utf::Capacity capacity =
            vdi::utf::utf16Capacity(utf8.data(), utf8.size(), GetParam());
        const Shows shows = counts ? c.shows : Shows::measure;
        EXPECT_EQ(capacity.exact, shows == Shows::ascii || shows == Shows::measure) << c.what;
        EXPECT_EQ(capacity.ascii, shows == Shows::ascii) << c.what;
        EXPECT_EQ(capacity.illFormed, shows == Shows::fault) << c.what;
        switch (shows) {
            case Shows::ascii:
            case Shows::measure:
                EXPECT_EQ(capacity.units, measured) << c.what;
                break;
            case Shows::count:
                EXPECT_LE(capacity.units, measured) << c.what;
                break;
            case Shows::fault:
                EXPECT_EQ(capacity.units, 0U) << c.what;
                break;
        }
        ownToUtf16(utf8, GetParam());  // converts into it as it says
    }
    // Well-formed text is counted, not measured, wherever the count's blocks
    // cut its sequences, three continuation bytes short included.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        std::string utf8(shift, 'a');
        for (int i = 0; i < 3000; ++i) {
            utf8 += "\xF0\x9F\x98\x80";
        }
        const vdi::utf::Capacity capacity =
            vdi::utf::utf16Capacity(utf8.data(), utf8.size(), GetParam());
        EXPECT_EQ(capacity.exact, !counts) << shift;
        EXPECT_EQ(capacity.units, shift + 6000) << shift;
    }
}

// No path reads a text or writes a result past either end: each text of
// up to 100 bytes or units of each width and of faults is placed against
// an inaccessible page, after it and then before it, and converted into a
// result placed against one too, of its exact size and of the one-pass
// room, whose space past the result the whole stores may use.
TEST_P(OwnConverter, NoPathReadsOrWritesPastItsTextOrItsResult) {
    const vdi::utf::Kernel kernel = GetParam();
    vdi::test::GuardedPages input(4096);
    vdi::test::GuardedPages output(4096);
    const std::string pieces[] = {"a",
                                  "\xC3\xA9",
                                  "a\xE4\xB8\xAD",
                                  "\xF0\x9F\x98\x80",
                                  "\x80",
                                  "\xE2\x82"
                                  "a"};
    for (const std::string& piece : pieces) {
        std::string whole;
        while (whole.size() < 100) {
            whole += piece;
        }
        for (std::size_t length = 0; length <= 100; ++length) {
            const std::string utf8 = whole.substr(0, length);
            const std::u16string utf16 = ownToUtf16(utf8, vdi::utf::Kernel::scalar);
            const std::string back = ownToUtf8(utf16, vdi::utf::Kernel::scalar);
            for (const bool atEnd : {true, false}) {
                const std::string where =
                    hex(utf8) + (atEnd ? " before a guard" : " after a guard");
                auto* bytes = reinterpret_cast<char*>(atEnd ? input.end() - length : input.begin());
                std::copy(utf8.begin(), utf8.end(), bytes);
                EXPECT_EQ(vdi::utf::utf16Length(bytes, length, kernel), utf16.size()) << where;
                EXPECT_LE(vdi::utf::utf16Capacity(bytes, length, kernel).units, utf16.size())
                    << where;
                for (const std::size_t room : {utf16.size(), length + 256}) {
                    auto* out = reinterpret_cast<char16_t*>(output.end()) - room;
                    const std::size_t written =
                        vdi::utf::utf8ToUtf16(bytes, length, out, room, kernel);
                    EXPECT_TRUE(std::u16string(out, written) == utf16) << where;
                }
                auto* units = reinterpret_cast<char16_t*>(atEnd ? input.end() : input.begin()) -
                              (atEnd ? utf16.size() : 0);
                std::copy(utf16.begin(), utf16.end(), units);
                EXPECT_EQ(vdi::utf::utf8Length(units, utf16.size(), kernel), back.size()) << where;
                for (const std::size_t room : {back.size(), 3 * utf16.size() + 256}) {
                    char* const out = reinterpret_cast<char*>(output.end()) - room;
                    const std::size_t written =
                        vdi::utf::utf16ToUtf8(units, utf16.size(), out, room, kernel);
                    EXPECT_EQ(std::string(out, written), back) << where;
                }
            }
        }
    }
}

// A zero unit is a one-byte character like any other: no path may drop it
// or stop at it, wherever it falls in a block of any mix of widths.
TEST_P(OwnConverter, ZeroUnitsAreTextLikeAnyOther) {
    EXPECT_EQ(ownToUtf16(std::string("a\0b", 3), GetParam()), std::u16string(u"a\0b", 3));
    EXPECT_EQ(ownToUtf8(std::u16string(u"a\0b", 3), GetParam()), std::string("a\0b", 3));
    struct Character {
        std::u16string utf16;
        std::string utf8;
    };
    const Character a{u"a", "a"}, e{u"\u00E9", "\xC3\xA9"}, ka{u"\u0915", "\xE0\xA4\x95"},
        han{u"\u4E2D", "\xE4\xB8\xAD"}, smile{u"\U0001F600", "\xF0\x9F\x98\x80"},
        zeroCharacter{std::u16string(1, u'\0'), std::string(1, '\0')};
    const struct {
        const char* what;
        std::vector<Character> cycle;
    } mixes[] = {
        {"ASCII", {a}},
        {"Latin", {a, a, e}},
        {"Devanagari and spaces", {ka, ka, ka, ka, a}},
        {"CJK", {han}},
        {"CJK and Latin", {han, e, a}},
        {"emoji", {smile, a}},
    };
    for (const auto& mix : mixes) {
        constexpr std::size_t kCharacters = 160;
        for (std::size_t zero = 0; zero < kCharacters; ++zero) {
            std::u16string utf16;
            std::string utf8;
            for (std::size_t i = 0; i < kCharacters; ++i) {
                const Character& c = i == zero ? zeroCharacter : mix.cycle[i % mix.cycle.size()];
                utf16 += c.utf16;
                utf8 += c.utf8;
            }
            ASSERT_EQ(hex(ownToUtf8(utf16, GetParam())), hex(utf8))
                << mix.what << ", zero at " << zero;
            ASSERT_EQ(hex(ownToUtf16(utf8, GetParam())), hex(utf16))
                << mix.what << ", zero at " << zero;
        }
    }
}

// Texts of 32-unit groups of every class in every order of four, after a
// few units that shift them off the groups' grid: each run of one class
// meets ASCII groups inside it and ends at every other class. Each is also
// cut within its fourth, third and second group, and followed by its
// groups the other way round and cut within its eighth to sixth, and
// converted into the roomy buffer of a one-pass conversion, where short
// texts of a few groups are told apart as a whole.
TEST_P(OwnConverter, GroupsOfEachClassInEveryOrderConvertAsTheScalarKernel) {
    const auto round = [](const std::u16string& cycle) {
        std::u16string units;
        while (units.size() < 32) {
            units += cycle;
        }
        units.resize(32);
        return units;
    };
    const std::u16string kinds[] = {
        round(u"The quick brown fox jumps over"),
        round(u"caf\u00E9 cr\u00E8me"),
        round(u"\u0436\u0438\u0437\u043D\u044C"),
        round(u"\u0915\u093F\u0924 \u092C"),
        round(u"\u4E2D\u6587\u5B57"),
        round(u"\U0001F600\U0001F680"),
    };
    for (const std::size_t shift : {0u, 5u}) {
        for (const auto& a : kinds) {
            for (const auto& b : kinds) {
                for (const auto& c : kinds) {
                    for (const auto& d : kinds) {
                        const std::u16string utf16 = std::u16string(shift, u'x') + a + b + c + d;
                        const std::string utf8 = ownToUtf8(utf16, vdi::utf::Kernel::scalar);
                        ASSERT_EQ(hex(ownToUtf8(utf16, GetParam())), hex(utf8)) << hex(utf16);
                        ASSERT_EQ(hex(ownToUtf16(utf8, GetParam())), hex(utf16)) << hex(utf16);
                        // The same groups and the four again the other way
                        // round, every pair of kinds side by side.
                        const std::u16string twice = utf16 + d + c + b + a;
                        for (const std::size_t length :
                             {utf16.size(), std::size_t{121}, std::size_t{90}, std::size_t{60},
                              twice.size(), std::size_t{250}, std::size_t{200}, std::size_t{161}}) {
                            const std::u16string cut = twice.substr(0, length);  // may cut a pair
                            const std::string expected = ownToUtf8(cut, vdi::utf::Kernel::scalar);
                            std::string roomy(3 * length + 256, '#');
                            ASSERT_EQ(vdi::utf::utf16ToUtf8(cut.data(), length, roomy.data(),
                                                            roomy.size(), GetParam()),
                                      expected.size())
                                << hex(cut);
                            ASSERT_EQ(hex(roomy.substr(0, expected.size())), hex(expected))
                                << hex(cut);
                        }
                    }
                }
            }
        }
    }
}

// Every length from 0 to 300 of texts of one script and of mixed ones, with
// and without ill-formed parts, cut anywhere (a cut sequence included):
// each ends at every place of a chunk, block or group, and converts as the
// scalar kernel does, into its exact room and into the roomy buffer of a
// one-pass conversion, which the vector kernels' whole stores may use.
TEST_P(OwnConverter, EveryLengthToThreeHundredConvertsAsTheScalarKernel) {
    const auto repeated = [](const std::string& piece) {
        std::string text;
        while (text.size() < 400) {
            text += piece;
        }
        return text;
    };
    const std::string texts8[] = {
        repeated("\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C "),
        repeated("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"),
        repeated("\xF0\x9F\x98\x80\xF0\x9F\x9A\x80"),
        vdi::test::mixedUtf8(400, 11, false),
        vdi::test::mixedUtf8(400, 12, true),
    };
    constexpr std::size_t kRoom = 256;
    const vdi::utf::Kernel kernel = GetParam();
    for (const std::string& text : texts8) {
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string utf8 = text.substr(0, length);
            const std::u16string expected = ownToUtf16(utf8, vdi::utf::Kernel::scalar);
            ASSERT_EQ(hex(ownToUtf16(utf8, kernel)), hex(expected)) << hex(utf8);
            std::u16string roomy(length + kRoom, u'#');
            ASSERT_EQ(
                vdi::utf::utf8ToUtf16(utf8.data(), length, roomy.data(), roomy.size(), kernel),
                expected.size())
                << hex(utf8);
            ASSERT_EQ(hex(roomy.substr(0, expected.size())), hex(expected)) << hex(utf8);
        }
    }
    const std::u16string texts16[] = {
        std::u16string(400, u'\u0436'),
        std::u16string(400, u'\u4E2D'),
        [] {
            std::u16string pairs;
            while (pairs.size() < 400) {
                pairs += u"\U0001F600\U0001F680";
            }
            return pairs;
        }(),
        vdi::test::mixedUtf16(400, 13, false),
        vdi::test::mixedUtf16(400, 14, true),
    };
    for (const std::u16string& text : texts16) {
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::u16string utf16 = text.substr(0, length);  // may cut a pair
            const std::string expected = ownToUtf8(utf16, vdi::utf::Kernel::scalar);
            ASSERT_EQ(hex(ownToUtf8(utf16, kernel)), hex(expected)) << hex(utf16);
            std::string roomy(3 * length + kRoom, '#');
            ASSERT_EQ(
                vdi::utf::utf16ToUtf8(utf16.data(), length, roomy.data(), roomy.size(), kernel),
                expected.size())
                << hex(utf16);
            ASSERT_EQ(hex(roomy.substr(0, expected.size())), hex(expected)) << hex(utf16);
        }
    }
}

// The measuring never says a text is free of zero units before its last
// where one is there, and says it is free wherever it promises to look: in
// the vector kernels, and in short texts. Zeros fall at every place of texts
// long and short, and in the last unit, where the terminator goes.
TEST_P(OwnConverter, MeasuringTellsWhetherAZeroUnitComesBeforeTheLast) {
    const vdi::utf::Kernel kernel = GetParam();
    const std::u16string pieces[] = {u"a", u"\u00E9", u"\u0915\u0915a", u"\u4E2D", u"\U0001F600"};
    for (const std::u16string& piece : pieces) {
        for (const std::size_t length : {1u, 9u, 40u, 63u, 64u, 65u, 100u, 257u}) {
            std::u16string text;
            while (text.size() < length) {
                text += piece;
            }
            text.resize(length);  // may cut a pair: a lone surrogate is text too
            const bool looks =
                vdi::utf::kernelInfo(kernel).vector || vdi::utf::paths::copiedInline(length);
            for (std::size_t zero = 0; zero <= length; ++zero) {
                std::u16string units = text;
                if (zero < length) {
                    units[zero] = u'\0';
                }
                bool zeroFree = !looks;  // the opposite of what it should say
                const std::size_t measured =
                    vdi::utf::utf8Length(units.data(), units.size(), kernel, zeroFree);
                ASSERT_EQ(measured, vdi::utf::utf8Length(units.data(), units.size(), kernel))
                    << hex(units);
                const bool inside = zero + 1 < length;
                ASSERT_EQ(zeroFree, looks && !inside) << hex(units) << ", zero at " << zero;
            }
        }
    }
}

// The conversion never says that none of its units is zero where one is,
// and says so wherever it promises to look: in the AVX-512 kernel, into a
// roomy buffer (its paths in registers for short texts) and into the exact
// result (its converting loop), not where it refuses. Zeros fall at every
// place, the last included, of texts of every length to 300 units, across
// its groups and its steps of 64 units.
TEST_P(OwnConverter, ConvertingTellsWhetherItConvertedAZeroUnit) {
    const vdi::utf::Kernel kernel = GetParam();
    const bool looks = kernel == vdi::utf::Kernel::avx512;
    const std::u16string pieces[] = {u"a",      u"\u00E9",     u"\u0915\u0915a",
                                     u"\u4E2D", u"\U0001F600", u"ab\xDC00"};
    for (const std::u16string& piece : pieces) {
        for (std::size_t length = 1; length <= 300; ++length) {
            std::u16string text;
            while (text.size() < length) {
                text += piece;
            }
            text.resize(length);
            for (std::size_t zero = 0; zero <= length; ++zero) {
                std::u16string units = text;
                if (zero < length) {
                    units[zero] = u'\0';
                }
                const std::size_t measured =
                    vdi::utf::utf8Length(units.data(), units.size(), kernel);
                for (const std::size_t room : {measured, 3 * length + 256}) {
                    std::string out(room, '#');
                    bool zeroFree = !looks;  // the opposite of what it should say
                    ASSERT_EQ(vdi::utf::utf16ToUtf8(units.data(), units.size(), out.data(), room,
                                                    kernel, zeroFree),
                              measured)
                        << hex(units);
                    ASSERT_EQ(zeroFree, looks && zero == length)
                        << hex(units) << ", zero at " << zero << ", room " << room;
                }
                // A refused conversion says nothing of its units.
                std::string tight(measured - 1, '#');
                bool zeroFree = true;
                ASSERT_EQ(vdi::utf::utf16ToUtf8(units.data(), units.size(), tight.data(),
                                                tight.size(), kernel, zeroFree),
                          0u)
                    << hex(units);
                ASSERT_FALSE(zeroFree) << hex(units);
            }
        }
    }
}

// Short texts, and long ones where the vector kernels' wide stores come
// close to the end of the room.
TEST_P(OwnConverter, RefusesAnOutputTooSmallAndNeverWritesPastIt) {
    // Four-byte leads after ASCII runs of about three 16-byte steps, at
    // every shift, so that some end a step and their pair's second unit
    // spills past what the step's bytes count.
    std::vector<std::string> texts = {std::string("abcdefghij\xF0\x9F\x98\x80xyz\xE2\x82\xAC"),
                                      vdi::test::mixedUtf8(400, 7, false),
                                      vdi::test::mixedUtf8(400, 8, true)};
    for (std::size_t run = 44; run <= 48; ++run) {
        std::string spills;
        while (spills.size() < 300) {
            spills += std::string(run, 'a') + "\xF0\x9F\x98\x80";
        }
        for (std::size_t shift = 0; shift < run + 4; ++shift) {
            texts.push_back(spills.substr(shift));
        }
    }
    for (const std::string& utf8 : texts) {
        const std::size_t needed = vdi::utf::utf16Length(utf8.data(), utf8.size(), GetParam());
        for (std::size_t room = 0; room < needed; ++room) {
            std::u16string out(needed + 1, u'#');
            EXPECT_EQ(vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), room, GetParam()),
                      0u)
                << room;
            EXPECT_EQ(out.find_first_not_of(u'#', room), std::u16string::npos) << room;
        }
    }
    for (const std::u16string& utf16 :
         {std::u16string(u"abcdefghij\U0001F600xyz\u20AC\u00E9"),
          vdi::test::mixedUtf16(300, 7, false), vdi::test::mixedUtf16(300, 8, true)}) {
        const std::size_t bytes = vdi::utf::utf8Length(utf16.data(), utf16.size(), GetParam());
        for (std::size_t room = 0; room < bytes; ++room) {
            std::string out(bytes + 1, '#');
            EXPECT_EQ(
                vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out.data(), room, GetParam()), 0u)
                << room;
            EXPECT_EQ(out.find_first_not_of('#', room), std::string::npos) << room;
        }
    }
}

// Overlong forms of "/" and of a zero byte, of every length, never decode to them.
TEST_P(OwnConverter, OverlongFormsNeverDecodeToTheirCharacter) {
    const std::string overlongs[] = {
        "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xF8\x80\x80\x80\xAF",
        "\xC0\x80", "\xE0\x80\x80", "\xF0\x80\x80\x80"};
    for (const auto& overlong : overlongs) {
        const std::u16string decoded = ownToUtf16(overlong, GetParam());
        EXPECT_EQ(decoded.find(u'/'), std::u16string::npos) << hex(overlong);
        EXPECT_EQ(decoded.find(u'\0'), std::u16string::npos) << hex(overlong);
        EXPECT_EQ(decoded.find_first_not_of(u'\uFFFD'), std::u16string::npos) << hex(overlong);
    }
}

// The entries without a kernel, which callers take: short ASCII texts go
// their inline path, and every other text its kernel. Each length on both
// sides of the inline path's limit, all ASCII (without a zero unit, or with
// one at every place) or with one other character at every place, measures
// and converts as the scalar kernel does, and a room one unit short is
// refused without a write past it.
TEST(EntriesWithoutAKernel, ConvertAsTheScalarKernel) {
    const auto check = [](const std::string& utf8, const std::u16string& utf16) {
        const std::size_t units = vdi::utf::utf16Length(utf8.data(), utf8.size());
        ASSERT_EQ(units, ownToUtf16(utf8, vdi::utf::Kernel::scalar).size()) << hex(utf8);
        std::u16string out16(units + 1, u'#');
        ASSERT_EQ(vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out16.data(), units), units);
        EXPECT_EQ(hex(out16), hex(ownToUtf16(utf8, vdi::utf::Kernel::scalar) + u"#"));
        if (units > 0) {
            std::u16string tight(units, u'#');
            EXPECT_EQ(vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), tight.data(), units - 1), 0u);
            EXPECT_EQ(tight.back(), u'#') << hex(utf8);
        }
        const std::size_t bytes = vdi::utf::utf8Length(utf16.data(), utf16.size());
        ASSERT_EQ(bytes, ownToUtf8(utf16, vdi::utf::Kernel::scalar).size()) << hex(utf16);
        bool zeroFree = false;
        ASSERT_EQ(vdi::utf::utf8Length(utf16.data(), utf16.size(), zeroFree), bytes);
        const bool noZeroBeforeLast = utf16.empty() || utf16.find(u'\0') >= utf16.size() - 1;
        // Never free where a zero is inside; a short text is always looked
        // through.
        EXPECT_FALSE(zeroFree && !noZeroBeforeLast) << hex(utf16);
        if (vdi::utf::paths::copiedInline(utf16.size())) {
            EXPECT_EQ(zeroFree, noZeroBeforeLast) << hex(utf16);
        }
        std::string out8(bytes + 1, '#');
        ASSERT_EQ(vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out8.data(), bytes), bytes);
        EXPECT_EQ(hex(out8), hex(ownToUtf8(utf16, vdi::utf::Kernel::scalar) + "#"));
        if (bytes > 0) {
            std::string tight(bytes, '#');
            EXPECT_EQ(vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), tight.data(), bytes - 1),
                      0u);
            EXPECT_EQ(tight.back(), '#') << hex(utf16);
        }
    };
    for (std::size_t length = 0; length <= 70; ++length) {
        std::string ascii(length, 'q');
        if (length > 0) {
            ascii[length - 1] = '\x7F';
        }
        check(ascii, std::u16string(ascii.begin(), ascii.end()));
        for (std::size_t at = 0; at < length; ++at) {
            std::string zeroed = ascii;
            zeroed[at] = '\0';
            check(zeroed, std::u16string(zeroed.begin(), zeroed.end()));
        }
        std::string zeroInside = ascii;
        if (length > 2) {
            zeroInside[length / 2] = '\0';
        }
        for (const std::string& base : {ascii, zeroInside}) {
            for (std::size_t at = 0; at < length; ++at) {
                for (const char16_t other : {u'\u0080', u'\u4E2D', u'\xD800'}) {
                    std::u16string utf16(base.begin(), base.end());
                    utf16[at] = other;
                    std::string utf8 = base;
                    utf8[at] = '\x80';
                    check(utf8, utf16);
                }
            }
        }
    }
}

#if defined(__i386__) && defined(__GNUC__)
// Calls run(context) with the stack pointer `skew` bytes below a 16-byte
// boundary at the call, as a caller built by another compiler may leave it:
// 32-bit Windows promises only four-byte alignment.
__attribute__((noinline)) void callWithStackSkew(void (*run)(void*), void* context, unsigned skew) {
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "andl $-16, %%esp\n\t"
        "subl %%ecx, %%esp\n\t"
        "subl $12, %%esp\n\t"
        "pushl %%edi\n\t"
        "call *%%ebx\n\t"
        "movl %%esi, %%esp\n\t"
        : "+c"(skew)
        : "b"(run), "D"(context)
        : "eax", "edx", "esi", "memory", "cc");
}

struct SkewedRun {
    vdi::utf::Kernel kernel;
    std::string utf8;
    std::u16string utf16;
    std::u16string toUtf16;  // what the run gives
    std::string toUtf8;
};

void convertBothWays(void* context) {
    auto& run = *static_cast<SkewedRun*>(context);
    run.toUtf16 = ownToUtf16(run.utf8, run.kernel);
    run.toUtf8 = ownToUtf8(run.utf16, run.kernel);
}
#endif

// Entered with the stack at every four-byte offset, each kernel converts as
// it does with the stack aligned: its 32-byte spills must realign.
TEST_P(OwnConverter, ConvertsWithTheStackMisalignedAtEntry) {
#if defined(__i386__) && defined(__GNUC__)
    for (const bool illFormed : {false, true}) {
        SkewedRun run{GetParam(),
                      vdi::test::mixedUtf8(4096, 7, illFormed),
                      vdi::test::mixedUtf16(2048, 7, illFormed),
                      {},
                      {}};
        const std::u16string expected16 = ownToUtf16(run.utf8, vdi::utf::Kernel::scalar);
        const std::string expected8 = ownToUtf8(run.utf16, vdi::utf::Kernel::scalar);
        for (const unsigned skew : {0u, 4u, 8u, 12u}) {
            callWithStackSkew(convertBothWays, &run, skew);
            EXPECT_EQ(run.toUtf16, expected16) << "skew " << skew;
            EXPECT_EQ(run.toUtf8, expected8) << "skew " << skew;
        }
    }
#else
    GTEST_SKIP() << "only 32-bit x86 lets a caller enter with the stack below 16-byte alignment";
#endif
}

}  // namespace
