// A fuzz target run without libFuzzer, as a test on any build (the 32-bit
// Windows one under Wine among them): each file of the folders given, then
// inputs made from them by seeded mutations, so that every run meets the
// same inputs.
//   <target> [--mutations N] <folder>...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> readSeeds(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::string> seeds;
    for (const auto& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    }
    return seeds;
}

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Bytes that make UTF-8 and UTF-16 interesting: leads, continuations, the
// bounds of each range, surrogate halves and zeros.
constexpr unsigned char kBytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                    0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF,
                                    0xF0, 0xF4, 0xF5, 0xFF, 0xD8, 0xDB, 0xDC, 0xDF};

std::string mutate(const std::vector<std::string>& seeds, std::mt19937& random) {
    std::string text = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
            case 0:  // one interesting byte in place of another, or added
                if (at < text.size()) {
                    text[at] = static_cast<char>(kBytes[random() % sizeof kBytes]);
                } else {
                    text += static_cast<char>(kBytes[random() % sizeof kBytes]);
                }
                break;
            case 1:  // a byte gone
                if (at < text.size()) {
                    text.erase(at, 1);
                }
                break;
            case 2: {  // a piece of another seed
                const std::string& other = seeds[random() % seeds.size()];
                if (!other.empty()) {
                    const std::size_t from = random() % other.size();
                    text.insert(at, other, from, 1 + random() % 96);
                }
                break;
            }
            case 3:  // the text repeated, past the vector kernels' shortest
                text += text.substr(0, 64 + random() % 192);
                break;
            default:  // a random byte
                text.insert(at, 1, static_cast<char>(random()));
                break;
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    long mutations = 100000;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else {
            folders.emplace_back(arg);
        }
    }
    const std::vector<std::string> seeds = readSeeds(folders);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed inputs in the folders given\n");
        return 2;
    }
    for (const std::string& seed : seeds) {
        run(seed);
    }
    std::mt19937 random(20261219);
    for (long i = 0; i < mutations; ++i) {
        run(mutate(seeds, random));
    }
    std::printf("%zu seed inputs and %ld mutations: every property held\n", seeds.size(),
                mutations);
    return 0;
}
