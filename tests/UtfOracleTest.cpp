// Our own converter against ICU, the independent oracle.
#include "support/IcuOracle.h"
#include "support/OwnConverter.h"
#include "support/SharedData.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

class OwnConverter : public vdi::test::EveryKernel {};

INSTANTIATE_TEST_SUITE_P(EveryKernel, OwnConverter, ::testing::ValuesIn(vdi::test::allKernels()),
                         vdi::test::kernelName);

using vdi::test::difference;
using vdi::test::hex;
constexpr auto toUtf16 = vdi::test::ownToUtf16;
constexpr auto toUtf8 = vdi::test::ownToUtf8;

// Every sequence of one, two and three bytes, against ICU. The sequences are
// joined with an ASCII letter between them, which ends any sequence in both
// decoders, so each one is decoded as if alone.
TEST_P(OwnConverter, EveryShortByteSequenceMatchesIcu) {
    std::string batch;
    const auto flush = [&] {
        ASSERT_EQ(difference(toUtf16(batch, GetParam()), vdi::test::icuUtf8ToUtf16(batch)), "");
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
TEST_P(OwnConverter, RandomIllFormedMixesMatchIcu) {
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
        if (round % 4 == 0) {  // ASCII runs long enough for the block paths
            text.insert(text.size() / 2, std::string(static_cast<std::size_t>(round % 40), 'q'));
        }
        ASSERT_EQ(hex(toUtf16(text, GetParam())), hex(vdi::test::icuUtf8ToUtf16(text)))
            << hex(text);
    }
}

TEST_P(OwnConverter, RandomUtf16WithUnpairedSurrogatesMatchesIcu) {
    static const char16_t kInteresting[] = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF,
                                            0x0800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00,
                                            0xDFFF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF};
    std::mt19937 random(18122026);
    // Mostly short texts; one in fifty long enough for the vector kernels'
    // whole blocks, whose rooms must take their widest stores.
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> longLength(200, 700);
    std::uniform_int_distribution<int> pick(0, sizeof(kInteresting) / sizeof(char16_t) - 1);
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    for (int round = 0; round < 100000; ++round) {
        const int units = round % 50 == 0 ? longLength(random) : length(random);
        std::u16string text(static_cast<std::size_t>(units), u'\0');
        for (char16_t& unit : text) {
            unit =
                static_cast<char16_t>(random() % 2 ? kInteresting[pick(random)] : anyUnit(random));
        }
        if (round % 4 == 0) {
            text.insert(text.size() / 2,
                        std::u16string(static_cast<std::size_t>(round % 40), u'q'));
        }
        ASSERT_EQ(hex(toUtf8(text, GetParam())), hex(vdi::test::icuUtf16ToUtf8(text))) << hex(text);
    }
}

// Runs of characters of one width, of every length, in texts long enough
// for the vector kernels' blocks; every fifth text has an ill-formed byte.
// The lengths put every mix of widths at every place of a block.
TEST_P(OwnConverter, RunsOfEachWidthMatchIcu) {
    static const char32_t kFirst[] = {0x20, 0xA0, 0x800, 0xE000, 0x10000, 0x100000};
    static const char32_t kSpan[] = {0x5F, 0x760, 0xD000, 0x1FFE, 0x1000, 0xFFFF};
    static const char kIllFormed[] = {'\x80', '\xC3', '\xE2', '\xF0', '\xFF'};
    std::mt19937 random(1812);
    for (int round = 0; round < 3000; ++round) {
        std::u16string utf16;
        while (utf16.size() < 200) {
            const std::size_t width = random() % 6;
            const std::size_t run = random() % 24;
            for (std::size_t i = 0; i < run; ++i) {
                const char32_t value =
                    kFirst[width] + static_cast<char32_t>(random() % kSpan[width]);
                if (value > 0xFFFF) {
                    utf16.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
                    utf16.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
                } else {
                    utf16.push_back(static_cast<char16_t>(value));
                }
            }
        }
        std::string utf8 = vdi::test::icuUtf16ToUtf8(utf16);
        ASSERT_EQ(difference(toUtf16(utf8, GetParam()), utf16), "") << round;
        ASSERT_EQ(difference(toUtf8(utf16, GetParam()), utf8), "") << round;
        if (round % 5 == 0) {
            utf8.insert(random() % utf8.size(), 1, kIllFormed[random() % sizeof(kIllFormed)]);
            ASSERT_EQ(difference(toUtf16(utf8, GetParam()), vdi::test::icuUtf8ToUtf16(utf8)), "")
                << round;
        }
    }
}

// Text dense with faults, as a hostile sender makes it, alone and with
// well-formed text after it at every offset of a chunk: a kernel may leave
// its blocks for a stretch of faults and must come back at a sequence.
TEST_P(OwnConverter, DenseFaultsMatchIcu) {
    const std::string pieces[] = {"\x80", "a\x80",    "\xFF",     "\xED\xA0\x80",    "\xF0\x9F\x98",
                                  "\xC3", "\xE2\x82", "\xC0\xAF", "\xF4\x90\x80\x80"};
    const std::string valid = "d\xC3\xA9j\xC3\xA0 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80!";
    for (const std::string& piece : pieces) {
        std::string dense;
        while (dense.size() < 200) {
            dense += piece;
        }
        for (std::size_t cut = 0; cut < 140; cut += 3) {
            std::string text = dense.substr(0, cut);
            for (int i = 0; i < 8; ++i) {
                text += valid;
            }
            text += dense.substr(cut);
            ASSERT_EQ(difference(toUtf16(text, GetParam()), vdi::test::icuUtf8ToUtf16(text)), "")
                << hex(piece) << " cut at " << cut;
        }
    }
}

// Text without four-byte sequences, which the vector kernels may validate
// with cheaper checks: Cyrillic and Latin (two bytes and ASCII), and
// Devanagari, kana and CJK (three bytes and ASCII). One fault of each kind
// that such text can hold, at every place of the first chunks; a valid
// sequence at the edges of E0 and ED beside them.
TEST_P(OwnConverter, FaultsInTextWithoutFourByteSequencesMatchIcu) {
    const std::string faults[] = {
        "\x80",         "\xBF\xBF",         "\xC0\x80",     "\xC1\xBF",
        "\xC3",         "\xC3\xC3",         "\xD0\xB0\xB0", "\xDF",
        "\xC2\x41",     "\x00\x80",         "\xE0\x80\x80", "\xE0\x9F\xBF",
        "\xE0\xA0\x80", "\xED\xA0\x80",     "\xED\x9F\xBF", "\xE2\x82",
        "\xE2\x41",     "\xE2\x82\xAC\xAC", "\xEF\xBF\xBF", "\xE3\xC3\xA9"};
    const char* const pieces[] = {
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xC3\xA9t\xC3\xA9 ",
        "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
        "\xE3\x81\x93\xE3\x82\x93\xE4\xB8\xAD\xE6\x96\x87, "};
    for (const char* piece : pieces) {
        // Long enough that the converting pass, which keeps its last room
        // for a narrower path, meets every fault in its chunks too.
        std::string text;
        while (text.size() < 1000) {
            text += piece;
        }
        for (const std::string& fault : faults) {
            for (std::size_t at = 0; at <= 140; ++at) {
                const std::string faulty = text.substr(0, at) + fault + text.substr(at);
                ASSERT_EQ(
                    difference(toUtf16(faulty, GetParam()), vdi::test::icuUtf8ToUtf16(faulty)), "")
                    << hex(fault) << " at " << at << " of " << hex(piece);
            }
            // At the very end, where no chunk follows.
            const std::string last = text.substr(0, 700) + fault;
            ASSERT_EQ(difference(toUtf16(last, GetParam()), vdi::test::icuUtf8ToUtf16(last)), "")
                << hex(fault) << " at the end of " << hex(piece);
        }
    }
}

// Text in blocks of 64 bytes, each of one width, in an order that makes
// every pair of neighbours that matters, with one fault of each kind at
// every place of its first blocks. A kernel that takes chunks at fixed
// steps judges a chunk's first bytes with what the chunk before left
// unfinished, and must carry that across whatever the two chunks hold.
TEST_P(OwnConverter, FaultsAcrossTheEdgesOfMixedChunksMatchIcu) {
    const std::string faults[] = {"\x80",
                                  "\xC3",
                                  "\xC0\x80",
                                  "\xC1\xBF",
                                  "\xE2\x82",
                                  "\xE0\x80\x80",
                                  "\xED\xA0\x80",
                                  "\xE2\x41",
                                  "\xF0\x9F\x98",
                                  "\xF0\x9F",
                                  "\xF0",
                                  "\xF0\x80\x80\x80",
                                  "\xF4\x90\x80\x80",
                                  "\xF8\x88\x80\x80",
                                  "\xFF"};
    const auto block = [](const char* unit, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += unit;
        }
        return text;
    };
    const std::string ascii = block("a", 64);
    const std::string two = block("\xD0\xB6", 32);              // Cyrillic
    const std::string three = block("\xE0\xA4\xA8", 21) + " ";  // Devanagari, a space last
    const std::string four = block("\xF0\x9F\x98\x80", 16);     // emoji
    const std::string text = ascii + three + two + two + ascii + four + two + ascii + three +
                             ascii + four + three + two + ascii + ascii;
    for (const std::string& fault : faults) {
        for (std::size_t at = 0; at <= text.size() - 64; ++at) {
            const std::string faulty = text.substr(0, at) + fault + text.substr(at);
            ASSERT_EQ(difference(toUtf16(faulty, GetParam()), vdi::test::icuUtf8ToUtf16(faulty)),
                      "")
                << hex(fault) << " at " << at;
        }
    }
}

// A well-known decoder stress test, one case a line.
TEST_P(OwnConverter, DecoderStressTestMatchesIcuLineByLine) {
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
        EXPECT_EQ(hex(toUtf16(line, GetParam())), hex(vdi::test::icuUtf8ToUtf16(line)))
            << "line " << number;
    }
    EXPECT_GT(number, 100);
}

}  // namespace
