/*
 * Builds text by appending randomly picked table entries until the wanted size is reached. The
 * picks take the remainder of raw mt19937 numbers, whose sequence the standard fixes, so a seed
 * gives the same text on every platform. Entries are added whole, so the result can be longer than
 * asked; size 0 gives an empty text.
 */
#include "MixedText.h"

#include <random>

namespace vdi::test {

std::string mixedUtf8(std::size_t size, std::uint32_t seed, bool illFormed) {
    static const char* const kValid[] = {"The quick brown fox ",
                                         "jumps over the lazy dog. ",
                                         "caf\xC3\xA9 ",
                                         "\xD0\x9C\xD0\xB0\xD1\x80\xD1\x81 ",
                                         "\xE7\x81\xAB\xE6\x98\x9F ",
                                         "\xE0\xA4\xAE\xE0\xA4\x82\xE0\xA4\x97\xE0\xA4\xB2 ",
                                         "\xF0\x9F\x98\x80\xF0\x9F\x9A\x80 ",
                                         "\xEF\xBB\xBF",
                                         "\xF4\x8F\xBF\xBF",
                                         "0123456789abcdef"};
    // Entries are joined without a separator, so the next one can complete a cut-off sequence: C3
    // followed by the entry 80 reads as the valid U+00C0.
    static const char* const kIllFormed[] = {"\x80",
                                             "\xBF\xBF",
                                             "\xC3",
                                             "\xE2\x82",
                                             "\xF0\x9F\x98",
                                             "\xC0\xAF",
                                             "\xE0\x80\xAF",
                                             "\xED\xA0\x80",
                                             "\xF4\x90\x80\x80",
                                             "\xFF",
                                             "\xFE",
                                             "\xF8\x88\x80\x80\x80",
                                             "\xC1\xBF",
                                             "\xF0\x80\x80\x80"};
    std::mt19937 random(seed);
    std::string out;
    // The longest entry has 25 bytes and is added at size - 1 at the latest, so the text ends
    // within size + 24 and never reallocates.
    out.reserve(size + 32);
    while (out.size() < size) {
        // This draw is made only when illFormed is set, so one seed picks different valid entries
        // with and without it.
        if (illFormed && random() % 8 == 0) {
            out += kIllFormed[random() % (sizeof(kIllFormed) / sizeof(*kIllFormed))];
        } else {
            out += kValid[random() % (sizeof(kValid) / sizeof(*kValid))];
        }
    }
    return out;
}

std::u16string mixedUtf16(std::size_t count, std::uint32_t seed, bool illFormed) {
    static const char16_t* const kValid[] = {u"The quick brown fox ",
                                             u"caf\u00E9 ",
                                             u"\u041C\u0430\u0440\u0441 ",
                                             u"\u706B\u661F ",
                                             u"\U0001F600\U0001F680 ",
                                             u"\uFFFF\uE000",
                                             u"\U0010FFFF",
                                             u"0123456789abcdef"};
    // The zeros end each row for +=, so a row adds one or two units. A row ending in D83D followed
    // by one starting with DE00 makes a proper pair.
    static const char16_t kUnpaired[][3] = {
        {0xD83D, 0, 0}, {0xDE00, 0, 0}, {0xDE00, 0xD83D, 0}, {0xD83D, 0xD83D, 0}};
    std::mt19937 random(seed);
    std::u16string out;
    out.reserve(count + 32);
    while (out.size() < count) {
        if (illFormed && random() % 8 == 0) {
            // The 4 is the number of rows in kUnpaired and has to change with it.
            out += kUnpaired[random() % 4];
        } else {
            out += kValid[random() % (sizeof(kValid) / sizeof(*kValid))];
        }
    }
    return out;
}

}  // namespace vdi::test
