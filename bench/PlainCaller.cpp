// One UTF-8 file converted to UTF-16 the way a plain program converts a
// text: read once, then converted over and over in a process that does
// nothing else, with the minor page faults a call takes. The benchmark's
// rows run one after another in one process, and what its heap kept from
// earlier rows can hide what a caller's heap does with the same calls.
//
//     plain_caller <file> [calls]
#include <vdi/Convert.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

bool readFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    text.resize(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const bool read = std::fread(text.data(), 1, text.size(), file) == text.size();
    std::fclose(file);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <UTF-8 file> [calls]\n", argv[0]);
        return 2;
    }
    std::string text;
    if (!readFile(argv[1], text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const long calls = argc > 2 ? std::max(10L, std::atol(argv[2])) : 1000;
    const long faultsBefore = minorFaults();
    double best = 1e300;
    std::size_t units = 0;
    for (int round = 0; round < 10; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < calls / 10; ++i) {
            units += Convert::toVector(text).size();
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / static_cast<double>(calls / 10));
    }
    std::printf("%s: %zu bytes, %.1f us a call at best, %.1f page faults a call (%zu units)\n",
                argv[1], text.size(), best,
                static_cast<double>(minorFaults() - faultsBefore) / static_cast<double>(calls),
                units / static_cast<std::size_t>(calls / 10 * 10));
    return 0;
}
