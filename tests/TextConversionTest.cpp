// Convert::toString and Convert::toVector of a narrow string, through the library.
#include <vdi/Convert.h>

#include "support/Text.h"
#include "support/Utf8Cases.h"
#include "utf/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using vdi::test::bytes;
using vdi::test::difference;
using vdi::test::hex;
using vdi::test::units;
using vdi::test::wide;

std::u16string withTerminator(std::u16string text) {
    text.push_back(u'\0');
    return text;
}

TEST(ToVector, WellFormedTextConvertsExactly) {
    for (const auto& c : vdi::test::wellFormedUtf8Cases()) {
        EXPECT_EQ(hex(units(Convert::toVector(c.utf8))), hex(withTerminator(c.utf16))) << c.what;
    }
}

std::u16string withoutReplacements(std::u16string text) {
    text.erase(std::remove(text.begin(), text.end(), u'\uFFFD'), text.end());
    return text;
}

// Our own converter writes one U+FFFD per maximal subpart. The platform's
// converter may write another number of them; what every lenient converter
// gives is checked there: no failure, U+FFFD present, the text around it
// intact, and exactly one final zero.
TEST(ToVector, IllFormedTextIsReplacedAndTheTextAroundItKept) {
    for (const auto& c : vdi::test::illFormedUtf8Cases()) {
        const std::u16string result = units(Convert::toVector(c.utf8));
        if (!VDI_TEST_PLATFORM_CONVERTER) {
            EXPECT_EQ(hex(result), hex(withTerminator(c.utf16))) << c.what;
            continue;
        }
        ASSERT_GE(result.size(), 2u) << c.what;
        EXPECT_EQ(result.find(u'\0'), result.size() - 1) << c.what;
        EXPECT_NE(result.find(u'\uFFFD'), std::u16string::npos) << c.what;
        EXPECT_EQ(hex(withoutReplacements(result)),
                  hex(withoutReplacements(withTerminator(c.utf16))))
            << c.what;
    }
}

TEST(ToVector, KeepsEveryCodeUnitIncludingEmbeddedZeros) {
    const struct {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {std::string("ab\0cd", 5), std::u16string(u"ab\0cd\0", 6)},
        {std::string(1, '\0'), std::u16string(2, u'\0')},
        {std::string("\0\xC3\xA9", 3), std::u16string(u"\0\u00E9\0", 3)},
        {std::string("\xFF\0", 2), std::u16string(u"\uFFFD\0\0", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(units(Convert::toVector(c.utf8))), hex(c.expected)) << hex(c.utf8);
    }
}

TEST(ToVector, EndsWithExactlyOneTerminatorAndSizesExactly) {
    const WideBuffer buffer = Convert::toVector("\xF0\x9F\x98\x80");
    ASSERT_EQ(buffer.size(), 3u);  // a pair and the terminator, not two units
    EXPECT_EQ(buffer.back(), WideChar{0});
    EXPECT_EQ(buffer.capacity(), buffer.size());
    EXPECT_EQ(Convert::toVector(std::string()).size(), 1u);
}

// Texts too long for the stack reach a vector kernel's count, which takes
// the text for well-formed: text whose continuation bytes balance its
// leads but which is ill-formed all the same takes more units than
// counted, and is measured and converted again; text the count sees
// ill-formed is converted into room of its own and copied, or, longer than
// that room, into a result with space for a unit a byte where its first
// bytes are about that, and measured first where they are not. Each comes
// back whole, in a result of its size, or, converted into that space, with
// at most a kSpareShare part of it left over, as where the first bytes
// mislead.
TEST(ToVector, LongIllFormedTextsConvertWhicheverWayTheirCountTakesThem) {
    const auto repeated = [](const auto& piece, std::size_t times) {
        std::decay_t<decltype(piece)> text;
        for (std::size_t i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    const std::string e(repeated(std::string("\xC3\xA9"), 4000));
    const std::string zhong("\xE4\xB8\xAD");
    const std::u16string e16(4000, u'\u00E9');
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"balanced overlongs", repeated(std::string("prose\xE0\x80\xAF"), 600),
         repeated(std::u16string(u"prose\uFFFD\uFFFD\uFFFD"), 600)},
        {"one overlong at the end", e + "\xE0\x80\xAF", e16 + u"\uFFFD\uFFFD\uFFFD"},
        {"lone leads",
         repeated(std::string("\xC3\xA9t\xC3"
                              "e "),
                  700),
         repeated(std::u16string(u"\u00E9t\uFFFDe "), 700)},
        {"one lone continuation at the end", e + "\x80", e16 + u"\uFFFD"},
        {"cut four-byte sequences", repeated(std::string("\xF0\x9F\x98x"), 1000),
         repeated(std::u16string(u"\uFFFDx"), 1000)},
        {"lone continuations", repeated(std::string("a\x80"), 2000),
         repeated(std::u16string(u"a\uFFFD"), 2000)},
        // Leads that call for more continuation bytes than the text has left:
        // a tally of -1 to -3 at its end, which a count must not take for
        // well-formed.
        {"a four-byte sequence cut at the end", std::string(5000, 'a') + "\xF0\x9F\x98",
         std::u16string(5000, u'a') + u"\uFFFD"},
        {"a three-byte sequence cut at the end", e + "\xE2\x82", e16 + u"\uFFFD"},
        {"a four-byte lead alone at the end", e + "\xF0", e16 + u"\uFFFD"},
        {"a unit a byte but for an accent each nine",
         repeated(std::string("le mars \xC3\xA9"), 14000) + "\x80",
         repeated(std::u16string(u"le mars \u00E9"), 14000) + u"\uFFFD"},
        {"ASCII first, then three bytes a unit",
         std::string(5000, 'a') + "\x80" + repeated(zhong, 45000),
         std::u16string(5000, u'a') + u"\uFFFD" + std::u16string(45000, u'\u4E2D')},
        {"three bytes a unit", repeated(zhong, 45000) + "\x80",
         std::u16string(45000, u'\u4E2D') + u"\uFFFD"},
        // Four pieces of ASCII, each where a quarter of the text starts,
        // as aboutAUnitAByte samples it, and three bytes a unit between.
        {"ASCII where it is sampled, three bytes a unit between",
         repeated(std::string(2048, 'a') + repeated(zhong, 13000), 4) + "\x80",
         repeated(std::u16string(2048, u'a') + std::u16string(13000, u'\u4E2D'), 4) + u"\uFFFD"},
    };
    for (const auto& c : cases) {
        const WideBuffer buffer = Convert::toVector(c.utf8);
        EXPECT_LE(buffer.capacity() - buffer.size(), buffer.size() / vdi::utf::paths::kSpareShare)
            << c.what;
        const std::u16string result = units(buffer);
        if (!VDI_TEST_PLATFORM_CONVERTER) {
            EXPECT_EQ(hex(result), hex(withTerminator(c.utf16))) << c.what;
            continue;
        }
        ASSERT_FALSE(result.empty()) << c.what;
        EXPECT_EQ(result.find(u'\0'), result.size() - 1) << c.what;
        EXPECT_EQ(hex(withoutReplacements(result)),
                  hex(withoutReplacements(withTerminator(c.utf16))))
            << c.what;
    }
}

TEST(ToString, ConvertsExactly) {
    for (const auto& c : vdi::test::utf16Cases()) {
        EXPECT_EQ(hex(Convert::toString(wide(c.utf16))), hex(c.utf8)) << c.what;
    }
}

TEST(ToString, EndsAtTheFirstZeroCodeUnit) {
    const struct {
        std::u16string utf16;
        std::string expected;
    } cases[] = {
        {std::u16string(u"ab\0cd", 5), "ab"},
        {std::u16string(u"\0abc", 4), ""},
        {std::u16string(u"\u00E9\0\u00E9", 3), bytes({0xC3, 0xA9})},
        {std::u16string{u'\xD800', u'\0', u'x'}, bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const auto& c : cases) {
        const std::string result = Convert::toString(wide(c.utf16));
        EXPECT_EQ(hex(result), hex(c.expected)) << hex(c.utf16);
        EXPECT_EQ(result.find('\0'), std::string::npos);
    }
}

// Texts long enough for the vector kernels, which say as they measure
// whether a zero unit is inside: a zero anywhere, in their rounds or in the
// last units, ends the result, and a text without one is whole.
TEST(ToString, LongTextsEndAtTheirFirstZeroWhereverItFalls) {
    constexpr std::size_t kLength = 150;
    for (const auto& [unit, utf8] : {std::pair<char16_t, std::string>{u'x', "x"},
                                     {u'\u00E9', "\xC3\xA9"},
                                     {u'\u4E2D', "\xE4\xB8\xAD"}}) {
        for (std::size_t zero = 0; zero <= kLength; ++zero) {
            std::u16string text(kLength, unit);
            if (zero < kLength) {
                text[zero] = u'\0';
            }
            std::string expected;
            for (std::size_t i = 0; i < std::min(zero, kLength); ++i) {
                expected += utf8;
            }
            ASSERT_EQ(hex(Convert::toString(wide(text))), hex(expected)) << "zero at " << zero;
        }
    }
}

// The text after the first zero unit is converted but not returned, and the
// result holds no room for it either.
TEST(ToString, ACutResultHoldsOnlyItsText) {
    std::u16string text = u"ab";
    text.push_back(u'\0');
    text.append(std::size_t{10} << 20, u'\u4E2D');
    const std::string result = Convert::toString(wide(text));
    EXPECT_EQ(result, "ab");
    EXPECT_LE(result.capacity(), 64u);

    std::u16string longer(1000, u'x');
    longer.push_back(u'\0');
    longer.append(100000, u'y');
    const std::string cut = Convert::toString(wide(longer));
    EXPECT_EQ(cut, std::string(1000, 'x'));
    EXPECT_LE(cut.capacity(), 2000u);
}

// Whatever the converter makes of an unfinished sequence at the very end,
// the buffer holds the text's units and then exactly one zero unit.
TEST(ToVector, UnfinishedSequenceAtTheEndKeepsOneFinalZero) {
    std::vector<std::string> texts;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const char byte = static_cast<char>(lead);
        texts.push_back(std::string(1, byte));
        for (const char next : {'A', '\0', '\x80', '\xBF'}) {
            texts.push_back(std::string{byte, next});
            texts.push_back(std::string{'x', byte, next});
        }
    }
    for (const std::string& text : texts) {
        const std::u16string result = units(Convert::toVector(text));
        ASSERT_FALSE(result.empty()) << hex(text);
        EXPECT_EQ(result.back(), u'\0') << hex(text);
        EXPECT_GE(result.size(), 2u) << hex(text);
        // Only a zero byte of the text may give a zero unit before the last.
        const std::size_t zeros =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
        EXPECT_LE(static_cast<std::size_t>(std::count(result.begin(), result.end(), u'\0')),
                  zeros + 1)
            << hex(text);
    }
}

// Texts of every length on both sides of the short path's limit, all ASCII
// or with one unit at every place that is zero, the last ASCII unit, or the
// first and last units past ASCII: each converts as its parts do, in a
// result of its size.
TEST(ShortText, EveryLengthAndEveryOddUnitAnywhere) {
    const struct {
        char16_t unit;
        const char* utf8;
    } odd[] = {{u'\0', ""}, {u'\x7F', "\x7F"}, {u'\x80', "\xC2\x80"}, {u'\xFFFF', "\xEF\xBF\xBF"}};
    for (std::size_t length = 0; length <= 70; ++length) {
        const std::string ascii(length, 'k');
        const std::u16string ascii16(length, u'k');
        EXPECT_EQ(Convert::toString(wide(ascii16)), ascii) << length;
        const WideBuffer plain = Convert::toVector(ascii);
        EXPECT_EQ(units(plain), withTerminator(ascii16)) << length;
        EXPECT_EQ(plain.capacity(), plain.size()) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const auto& o : odd) {
                std::u16string utf16 = ascii16;
                utf16[at] = o.unit;
                const std::string before(at, 'k');
                const std::string after(length - at - 1, 'k');
                // A zero unit ends the UTF-8 form; a zero byte is a unit of
                // the UTF-16 one.
                const std::string utf8 = o.unit == 0 ? before : before + o.utf8 + after;
                const std::string result = Convert::toString(wide(utf16));
                EXPECT_EQ(hex(result), hex(utf8)) << length << " " << at;
                // At most the converted terminator's byte more.
                EXPECT_LE(result.capacity(), std::max<std::size_t>(result.size() + 1, 15))
                    << length;
                const std::string utf8In =
                    o.unit == 0 ? before + std::string(1, '\0') + after : before + o.utf8 + after;
                EXPECT_EQ(hex(units(Convert::toVector(utf8In))), hex(withTerminator(utf16)))
                    << length << " " << at;
            }
        }
    }
}

// Texts on both sides of each length where a text changes its path
// (utf/Paths.h): copied inline or as ASCII, converted in one pass on the
// stack (short and small texts into a buffer of their own), in AVX2's or AVX-512's registers, by
// AVX-512's groups or a sequence at a time, counted, converted
// into room on the heap or space for the longest result, measured first. Each comes back whole, at
// its exact size, with a character of another width, a fault or a zero unit anywhere.
std::vector<std::size_t> lengthsAroundEachPathChange() {
    namespace paths = vdi::utf::paths;
    std::vector<std::size_t> lengths;
    for (const std::size_t change :
         {paths::kShortText, paths::kSmallText, paths::kInlineAscii, paths::kAsciiCopyBytes,
          paths::kOnePassBytes, paths::kOnePassUnits, paths::kAvx2ShortBytes,
          paths::kAvx2BySequenceBytes, paths::kAvx2ShortUnits, paths::kAvx512ShortBytes,
          paths::kAvx512MaskedBytes, paths::kAvx512ByGroupUnits}) {
        for (const std::size_t length : {change - 2, change - 1, change, change + 1}) {
            lengths.push_back(length);
        }
    }
    return lengths;
}

TEST(PathsByLength, EveryPathGivesTheWholeTextAtItsExactSize) {
    for (const std::size_t length : lengthsAroundEachPathChange()) {
        for (const std::size_t at : {std::size_t{0}, length / 2, length - 1, length}) {
            std::string utf8(length, 'k');
            std::u16string utf16(length, u'k');
            if (at < length) {
                utf8.replace(at, 1, "\xD0\xB6");
                utf16[at] = u'\u0436';
            }
            const WideBuffer toUtf16 = Convert::toVector(utf8);
            EXPECT_EQ(units(toUtf16), withTerminator(utf16)) << length << " " << at;
            EXPECT_EQ(toUtf16.capacity(), toUtf16.size()) << length << " " << at;
            const std::string toUtf8 = Convert::toString(wide(utf16));
            EXPECT_EQ(toUtf8, utf8) << length << " " << at;
            if (at < length) {
                std::u16string zeroAt = utf16;
                zeroAt[at] = u'\0';
                EXPECT_EQ(Convert::toString(wide(zeroAt)), utf8.substr(0, at))
                    << length << " " << at;
            }
        }
        const std::string cyrillic = [&] {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                text += "\xD0\xB6";
            }
            return text;
        }();
        EXPECT_EQ(units(Convert::toVector(cyrillic)),
                  withTerminator(std::u16string(length, u'\u0436')))
            << length;
        EXPECT_EQ(Convert::toString(wide(std::u16string(length, u'\u0436'))), cyrillic) << length;
    }
}

// The same lengths with a fault, UTF-8's lone continuation byte or
// UTF-16's lone surrogate, and ill-formed UTF-8 around the longest that
// goes into room on the heap: each fault one U+FFFD, the result at its
// exact size (text of a unit a byte fills the space it is converted into
// past that room).
TEST(PathsByLength, IllFormedTextOnEveryPathIsReplacedAtItsExactSize) {
    if (VDI_TEST_PLATFORM_CONVERTER) {
        GTEST_SKIP() << "the platform's converter writes its own replacements";
    }
    std::vector<std::size_t> lengths = lengthsAroundEachPathChange();
    const std::size_t heapRoom = vdi::utf::paths::kHeapRoomBytes;
    for (const std::size_t length : {heapRoom - 2, heapRoom - 1, heapRoom, heapRoom + 1}) {
        lengths.push_back(length);
    }
    for (const std::size_t length : lengths) {
        for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            std::string utf8(length, 'k');
            utf8[at] = '\x80';
            std::u16string expected(length, u'k');
            expected[at] = u'\uFFFD';
            const WideBuffer toUtf16 = Convert::toVector(utf8);
            EXPECT_EQ(units(toUtf16), withTerminator(expected)) << length << " " << at;
            EXPECT_EQ(toUtf16.capacity(), toUtf16.size()) << length << " " << at;
            std::u16string utf16(length, u'k');
            utf16[at] = u'\xDC00';
            std::string expected8(length, 'k');
            expected8.replace(at, 1, "\xEF\xBF\xBD");
            EXPECT_EQ(Convert::toString(wide(utf16)), expected8) << length << " " << at;
        }
    }
}

TEST(ToString, DefaultConstructedStringGivesEmptyText) {
    EXPECT_EQ(Convert::toString(WideString()), "");
}

// Every scalar value in both encodings, written out directly.
TEST(RoundTrip, EveryScalarValueThroughBothDirections) {
    std::u16string all;
    std::string allUtf8;
    for (char32_t value = 0x1; value <= 0x10FFFF; ++value) {
        if (value >= 0xD800 && value <= 0xDFFF) {
            continue;
        }
        const auto byte = [&](char32_t bits) { allUtf8.push_back(static_cast<char>(bits)); };
        if (value < 0x80) {
            byte(value);
        } else if (value < 0x800) {
            byte(0xC0 | value >> 6);
            byte(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            byte(0xE0 | value >> 12);
            byte(0x80 | (value >> 6 & 0x3F));
            byte(0x80 | (value & 0x3F));
        } else {
            byte(0xF0 | value >> 18);
            byte(0x80 | (value >> 12 & 0x3F));
            byte(0x80 | (value >> 6 & 0x3F));
            byte(0x80 | (value & 0x3F));
        }
        if (value < 0x10000) {
            all.push_back(static_cast<char16_t>(value));
        } else {
            all.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        }
    }
    const std::string utf8 = Convert::toString(wide(all));
    ASSERT_EQ(difference(utf8, allUtf8), "");
    EXPECT_EQ(difference(units(Convert::toVector(utf8)), withTerminator(all)), "");
}

}  // namespace
