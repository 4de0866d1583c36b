// The texts the benchmark converts: the shared corpora where they are, and
// generated text of the same scripts where they are not.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vdi::bench {

struct Text {
    std::string name;
    std::string utf8;
    std::u16string utf16;
    bool wellFormed;
};

// The corpus folder is the environment's VDI_BENCH_CORPUS, or the one set at
// build time; an absent folder gives generated texts. `source` says which.
std::vector<Text> loadCorpora(std::string& source);

// The sizes of the size sweep, in bytes of UTF-8: the names, titles, paths
// and messages that callers convert.
inline constexpr std::size_t kSweepSizes[] = {16, 32, 64, 128, 256, 512, 1024, 2048, 8192};

// `text` cut to `size` bytes of UTF-8, or repeated and cut, at a character.
Text cutTo(const Text& text, std::size_t size);

// The densities of the fault rows: one fault every so many bytes of the
// input, in either direction.
inline constexpr std::size_t kFaultSpacings[] = {64, 256, 1024, 4096};

// `text`, well-formed, with one fault in every `spacing` bytes of each form
// (the UTF-8 and the UTF-16 apart), each at a character boundary chosen at
// random within its span from a fixed seed, of each kind the shared
// french-illformed corpus has in turn: stray continuation bytes, truncated
// sequences, overlong forms, an encoded surrogate, values past U+10FFFF,
// FE, FF and a five-byte form in UTF-8; lone high and low surrogates,
// reversed and doubled pairs in UTF-16. `faults8` and `faults16` say how
// many each form has.
Text withFaults(const Text& text, std::size_t spacing, std::size_t& faults8, std::size_t& faults16);

// The short texts of nearly every call: a GUID's text and a desktop name,
// each labelled "short:<name>".
std::vector<Text> shortTexts();

}  // namespace vdi::bench
