/*
 * Builds three tables of named conversion cases, each row pairing an input string with the exact
 * output a converter must give for it. Two tables go from UTF-8 to UTF-16, split into well-formed
 * and ill-formed input; the third goes from UTF-16 to UTF-8. Each table is a function-local
 * static, so it is built on the first call, and later calls return a reference to the same
 * read-only vector. The functions share no state and can be called in any order.
 */
#include "Utf8Cases.h"

#include "Text.h"

namespace vdi::test {

const std::vector<Utf8Case>& wellFormedUtf8Cases() {
    // Rows sit on the edges of each encoded length: C2 80 and DF BF bound the two-byte range, and
    // ED 9F BF and EE 80 80 lie on either side of the surrogate gap. A leading EF BB BF must come
    // out as U+FEFF, not be dropped. In plain literals a \x escape takes in every hex digit after
    // it, so the character following one must not be 0-9 or a-f; the z after \x80 is fine.
    static const std::vector<Utf8Case> cases = {
        {"empty", "", u""},
        {"ascii", "abc", u"abc"},
        {"long ascii", "The quick brown fox jumps", u"The quick brown fox jumps"},
        {"two bytes", bytes({0xC3, 0xA9}), u"\u00E9"},
        {"three bytes", bytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
        {"four bytes", bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {"smallest two", bytes({0xC2, 0x80}), u"\u0080"},
        {"largest two", bytes({0xDF, 0xBF}), u"\u07FF"},
        {"smallest three", bytes({0xE0, 0xA0, 0x80}), u"\u0800"},
        {"below surrogates", bytes({0xED, 0x9F, 0xBF}), u"\uD7FF"},
        {"above surrogates", bytes({0xEE, 0x80, 0x80}), u"\uE000"},
        {"largest three", bytes({0xEF, 0xBF, 0xBF}), u"\uFFFF"},
        {"replacement itself", bytes({0xEF, 0xBF, 0xBD}), u"\uFFFD"},
        {"byte order mark kept", bytes({0xEF, 0xBB, 0xBF, 0x61}), u"\uFEFFa"},
        {"smallest four", bytes({0xF0, 0x90, 0x80, 0x80}), u"\U00010000"},
        {"largest four", bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\U0010FFFF"},
        {"mixed scripts", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", u"a\u00E9\u20AC\U0001F600z"},
        {"ascii run then non-ascii", "abcdefghijklmnop\xC3\xA9", u"abcdefghijklmnop\u00E9"},
    };
    return cases;
}

const std::vector<Utf8Case>& illFormedUtf8Cases() {
    // A truncated but valid prefix gives one U+FFFD, so E2 82 gives one. A byte that cannot
    // continue the sequence ends it and is looked at afresh: ED allows only 80 to 9F next, so ED
    // A0 80 gives three. In the Unicode Standard row, F1 80 80, E1 80 and C2 give one each before
    // b, then 80 gives one, and 80 BF gives two.
    static const std::vector<Utf8Case> cases = {
        {"lone FF", bytes({0xFF}), u"\uFFFD"},
        {"FF inside text", bytes({0x61, 0xFF, 0x62}), u"a\uFFFDb"},
        {"FE", bytes({0xFE}), u"\uFFFD"},
        {"lone continuation", bytes({0x80}), u"\uFFFD"},
        {"two continuations", bytes({0xBF, 0xBF}), u"\uFFFD\uFFFD"},
        {"overlong slash, two bytes", bytes({0xC0, 0xAF}), u"\uFFFD\uFFFD"},
        {"overlong zero, two bytes", bytes({0xC0, 0x80}), u"\uFFFD\uFFFD"},
        {"overlong C1", bytes({0xC1, 0xBF}), u"\uFFFD\uFFFD"},
        {"overlong slash, three bytes", bytes({0xE0, 0x80, 0xAF}), u"\uFFFD\uFFFD\uFFFD"},
        {"overlong zero, three bytes", bytes({0xE0, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD"},
        {"overlong E0 9F", bytes({0xE0, 0x9F, 0xBF}), u"\uFFFD\uFFFD\uFFFD"},
        {"overlong slash, four bytes", bytes({0xF0, 0x80, 0x80, 0xAF}),
         u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong F0 8F", bytes({0xF0, 0x8F, 0xBF, 0xBF}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded high surrogate", bytes({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},
        {"encoded low surrogate", bytes({0xED, 0xBF, 0xBF}), u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate pair", bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}),
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 lead", bytes({0xF5, 0x80, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"five-byte form", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}),
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"six-byte form", bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}),
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated two at end", bytes({0xC3}), u"\uFFFD"},
        {"truncated three at end", bytes({0xE2, 0x82}), u"\uFFFD"},
        {"truncated four at end", bytes({0xF0, 0x9F, 0x98}), u"\uFFFD"},
        {"truncated two before ascii", bytes({0xC2, 0x41}), u"\uFFFDA"},
        {"truncated three before ascii", bytes({0xE2, 0x82, 0x41}), u"\uFFFDA"},
        {"truncated four before ascii", bytes({0xF0, 0x9F, 0x98, 0x41}), u"\uFFFDA"},
        {"truncated before a lead", bytes({0xE2, 0xC3, 0xA9}), u"\uFFFD\u00E9"},
        {"Unicode Standard example",
         bytes({0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64}),
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"ill-formed inside an ascii run", "abcdefg\x80hijklmnop", u"abcdefg\uFFFDhijklmnop"},
    };
    return cases;
}

const std::vector<Utf16Case>& utf16Cases() {
    static const std::vector<Utf16Case> cases = {
        {"empty", u"", ""},
        {"ascii", u"abc", "abc"},
        {"two bytes", u"\u00E9", bytes({0xC3, 0xA9})},
        {"three bytes", u"\u20AC", bytes({0xE2, 0x82, 0xAC})},
        {"surrogate pair", u"\U0001F600", bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"boundaries", u"\u007F\u0080\u07FF\u0800\uFFFF",
         bytes({0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF})},
        {"largest scalar", u"\U0010FFFF", bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {"lone high surrogate", std::u16string(1, u'\xD83D'), bytes({0xEF, 0xBF, 0xBD})},
        {"lone low surrogate", std::u16string(1, u'\xDE00'), bytes({0xEF, 0xBF, 0xBD})},
        {"lone surrogate inside text", std::u16string{u'a', u'\xD800', u'b'},
         bytes({0x61, 0xEF, 0xBF, 0xBD, 0x62})},
        {"reversed pair", std::u16string{u'\xDE00', u'\xD83D'},
         bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {"doubled high then pair", std::u16string{u'\xD83D', u'\xD83D', u'\xDE00'},
         bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
        {"high before ascii run", std::u16string{u'\xDBFF', u'a', u'b', u'c', u'd', u'e'},
         bytes({0xEF, 0xBF, 0xBD, 'a', 'b', 'c', 'd', 'e'})},
    };
    return cases;
}

}  // namespace vdi::test
