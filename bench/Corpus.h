// The texts the benchmark converts: the shared corpora where they are, and
// generated text of the same scripts where they are not.
#pragma once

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

// The short texts of nearly every call: a GUID's text and a desktop name,
// each labelled "short:<name>".
std::vector<Text> shortTexts();

}  // namespace vdi::bench
