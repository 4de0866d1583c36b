/*
 * Builds the paired UTF-8 and UTF-16 inputs that the benchmarks time. loadCorpora reads them from
 * a folder and falls back to seeded generation, filling in any UTF-16 form that is absent with the
 * scalar kernel. cutTo and withFaults derive new texts from a loaded one and leave their argument
 * unchanged: the first converts its cut UTF-8 again, while the second damages the two forms
 * independently. Randomness comes from fixed seeds, so runs over the same corpora get the same
 * input.
 */
#include "Corpus.h"

#include "utf/Utf.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vdi::bench {
namespace {

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored; Windows text mode would translate line ends and
    // corrupt UTF-16. A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The UTF-16 form of a corpus that comes without one, by our scalar
// kernel: every output timed is then checked against a peer.
std::u16string toUtf16(const std::string& utf8) {
    constexpr vdi::utf::Kernel kScalar = vdi::utf::Kernel::scalar;
    // The first pass counts the units so that the second fills a string of exactly that size.
    // Passing size() leaves the terminator out of both.
    std::u16string out(vdi::utf::utf16Length(utf8.data(), utf8.size(), kScalar), u'\0');
    vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), out.size(), kScalar);
    return out;
}

// Words of each script, shuffled into about 128 KiB of text.
std::string generate(const std::vector<std::string>& words, std::uint32_t seed) {
    // The standard fixes mt19937's output, so a seed gives the same text on every platform.
    std::mt19937 random(seed);
    std::string out;
    while (out.size() < (128u << 10)) {
        out += words[random() % words.size()];
        out += random() % 12 == 0 ? ". " : " ";
    }
    return out;
}

std::vector<Text> generated() {
    // The order matters: the ill-formed text below is made from texts[2], which must stay
    // french-wiki.
    const std::vector<std::pair<const char*, std::vector<std::string>>> scripts = {
        {"ascii", {"Mars", "is", "the", "fourth", "planet", "from", "the", "Sun", "(1877)"}},
        {"english-wiki", {"Mars", "is", "the", "fourth", "planet", "caf\xC3\xA9", "orbit"}},
        {"french-wiki", {"Mars", "est", "la", "quatri\xC3\xA8me", "plan\xC3\xA8te", "\xC3\xA0"}},
        {"russian-lipsum",
         {"\xD0\x9C\xD0\xB0\xD1\x80\xD1\x81", "\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD"}},
        {"arabic-lipsum", {"\xD8\xA7\xD9\x84\xD9\x85\xD8\xB1\xD9\x8A\xD8\xAE", "\xD9\x83\xD9\x88"}},
        {"hindi-lipsum",
         {"\xE0\xA4\xAE\xE0\xA4\x82\xE0\xA4\x97\xE0\xA4\xB2", "\xE0\xA4\x97\xE0\xA5\x8D"}},
        {"chinese-lipsum",
         {"\xE7\x81\xAB\xE6\x98\x9F", "\xE8\xA1\x8C\xE6\x98\x9F", "\xE5\xA4\xAA"}},
        {"japanese-lipsum",
         {"\xE7\x81\xAB\xE6\x98\x9F", "\xE3\x81\xAF", "\xE3\x82\xAB\xE3\x83\x8A"}},
        {"emoji-lipsum",
         {"\xF0\x9F\x98\x80", "\xF0\x9F\x9A\x80\xF0\x9F\x8C\x8D", "\xF0\x9F\x94\xA5"}},
    };
    std::vector<Text> texts;
    std::uint32_t seed = 1;
    for (const auto& [name, words] : scripts) {
        std::string utf8 = generate(words, seed++);
        texts.push_back({name, utf8, toUtf16(utf8), true});
    }
    // French with about one ill-formed sequence per KiB.
    std::string illFormed = texts[2].utf8;
    const char* const kBad[] = {"\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF"};
    for (std::size_t at = 1000, i = 0; at < illFormed.size(); at += 1024, ++i) {
        // Moves on to an ASCII byte or the end, so that the insertion splits no character: if 1000
        // falls on the C3 of an è (C3 A8), the fault goes in at 1002.
        while (at < illFormed.size() && static_cast<unsigned char>(illFormed[at]) >= 0x80) {
            ++at;
        }
        illFormed.insert(at, kBad[i % 6]);
    }
    // Units are overwritten here, not inserted, so the length stays the same and the two forms are
    // not conversions of each other.
    std::u16string illFormed16 = texts[2].utf16;
    for (std::size_t at = 500; at < illFormed16.size(); at += 512) {
        illFormed16[at] = static_cast<char16_t>(at % 2 ? 0xD83D : 0xDE00);
    }
    texts.push_back({"french-illformed", illFormed, illFormed16, false});
    return texts;
}

}  // namespace

std::vector<Text> loadCorpora(std::string& source) {
    const char* fromEnvironment = std::getenv("VDI_BENCH_CORPUS");
    // A variable that is set but empty counts as unset.
    const std::filesystem::path dir = fromEnvironment != nullptr && *fromEnvironment != '\0'
                                          ? fromEnvironment
                                          : VDI_BENCH_CORPUS_DIR;
    std::error_code error;
    // With the error_code overload, a folder that cannot be examined leads to generated text
    // instead of an exception.
    if (!std::filesystem::is_directory(dir, error)) {
        source = "generated text: no corpora at " + dir.string();
        return generated();
    }
    source = dir.string();
    std::vector<Text> texts;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".utf8.txt";
        // Using <= also skips a file named just ".utf8.txt", whose corpus name would be empty, and
        // keeps the subtraction below from wrapping.
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string name = file.substr(0, file.size() - suffix.size());
        // Well-formedness is taken from the file name, not from the content: a corpus with faults
        // needs "illformed" in its name.
        Text text{name, readFile(entry.path()), {}, name.find("illformed") == std::string::npos};
        const auto utf16File = dir / (name + ".utf16.txt");
        if (std::filesystem::exists(utf16File)) {
            const std::string bytes = readFile(utf16File);
            text.utf16.resize(bytes.size() / 2);
            for (std::size_t i = 0; i < text.utf16.size(); ++i) {
                // The file is read as little-endian whatever the host: bytes AC 20 become 0x20AC.
                // The unsigned casts stop a byte such as AC from sign-extending over the high
                // half. An odd last byte is dropped.
                text.utf16[i] =
                    static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
            }
        } else {
            text.utf16 = toUtf16(text.utf8);
        }
        texts.push_back(std::move(text));
    }
    if (texts.empty()) {
        source = "generated text: no corpora (*.utf8.txt) in " + dir.string();
        return generated();
    }
    // Directory order is unspecified; sorting keeps the rows in the same order between runs.
    std::sort(texts.begin(), texts.end(),
              [](const Text& a, const Text& b) { return a.name < b.name; });
    return texts;
}

Text cutTo(const Text& text, std::size_t size) {
    std::string utf8;
    while (utf8.size() < size) {
        utf8 += text.utf8;
    }
    std::size_t cut = size;
    // Steps back off continuation bytes, so the result can be shorter than `size`: if a two-byte
    // character starts at 15, a cut at 16 becomes 15. When `cut` equals the length, the byte read
    // is the string's terminator, which ends the loop at once.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    utf8.resize(cut);
    return {text.name, utf8, toUtf16(utf8), text.wellFormed};
}

namespace {

// The ill-formed sequences of the shared french-illformed corpus.
const std::string kFaults8[] = {"\x80",         "\xBF\xBF",     "\xC3",
                                "\xE2\x82",     "\xF0\x9F\x98", "\xC0\xAF",
                                "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xFF",         "\xFE",         "\xF8\x88\x80\x80\x80"};
const std::u16string kFaults16[] = {u"\xD83D", u"\xDE00", u"\xDE00\xD83D", u"\xD83D\xD83D"};

// The end counts as a boundary, which stops the forward search in faulted().
bool startsCharacter(const std::string& text, std::size_t i) {
    return i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}
bool startsCharacter(const std::u16string& text, std::size_t i) {
    return i == text.size() || (text[i] & 0xFC00) != 0xDC00;
}

// One fault in every `spacing` bytes of `text`, each of the kinds in turn.
template <typename String, std::size_t n>
String faulted(const String& text, std::size_t spacing, const String (&kinds)[n],
               std::size_t& faults) {
    // The spacing is in bytes but the walk is in code units: 64 gives spans of 64 chars or 32
    // char16_t. It must be at least one unit, since the span is a divisor below.
    const std::size_t span = spacing / sizeof(typename String::value_type);
    std::minstd_rand random(20260101);
    String out;
    // Five is the length of the longest fault, the five-byte form, so the appends need no
    // regrowth.
    out.reserve(text.size() + text.size() / span * 5);
    faults = 0;
    std::size_t copied = 0;
    // Only whole spans get a fault: 100 bytes at a spacing of 64 get one, and the rest is copied
    // after the loop.
    for (std::size_t begin = 0; begin + span <= text.size(); begin += span) {
        // The boundary search may have carried the previous fault past its span; starting no
        // earlier than `copied` keeps at - copied from going negative.
        std::size_t at = std::max(copied, begin + random() % span);
        while (!startsCharacter(text, at)) {
            ++at;
        }
        out.append(text, copied, at - copied);
        out.append(kinds[faults % n]);
        copied = at;
        ++faults;
    }
    out.append(text, copied, String::npos);
    return out;
}

}  // namespace

Text withFaults(const Text& text, std::size_t spacing, std::size_t& faults8,
                std::size_t& faults16) {
    return {text.name, faulted(text.utf8, spacing, kFaults8, faults8),
            faulted(text.utf16, spacing, kFaults16, faults16), false};
}

// Both texts must stay ASCII with their two literals alike: the benchmark's copy floor sizes each
// result from the input's unit count and copies unit by unit.
std::vector<Text> shortTexts() {
    return {{"short:guid", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
             u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", true},
            {"short:desktop-name", "finance-desktop-0017", u"finance-desktop-0017", true}};
}

}  // namespace vdi::bench
