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

// The short texts of nearly every call: a GUID's text and a desktop name,
// each labelled "short:<name>".
std::vector<Text> shortTexts();

}  // namespace vdi::bench
