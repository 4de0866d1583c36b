// The instructions that one call of each conversion executes, for the
// corpora cut to the short sizes of the sweep: the call is stepped one
// instruction at a time under ptrace, in a child process. valgrind cannot
// run the AVX-512 kernels, and a virtual machine seldom lets perf read the
// counters; stepping needs neither and counts whatever the CPU runs. The
// kernel is the widest this CPU runs, as for any caller
// (GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX512F takes AVX2, and so on).
//
//     call_instructions [size ...]      (default: 16 32 64)
//
// A call is counted after two calls of the same conversion, so that lazy
// binding and the first touch of the heap are not in it, and the stepping's
// own instructions (those of an empty call between the same stops) are
// taken off. A rep-prefixed instruction would count once a repetition; the
// short texts' copies take none.
#include "Corpus.h"

#include <vdi/Convert.h>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vdi::bench::Text;

struct Input {
    std::string utf8;
    WideString wide;
};

using Call = void (*)(const Input&);

void noCall(const Input&) {}

void toVector(const Input& input) {
    const WideBuffer result = Convert::toVector(input.utf8);
    asm volatile("" : : "r"(result.data()) : "memory");
}

void toString(const Input& input) {
    const std::string result = Convert::toString(input.wide);
    asm volatile("" : : "r"(result.data()) : "memory");
}

// The instructions of call(input) and of the stops around it, or -1 where
// the child cannot be stepped.
long steppedInstructions(Call call, const Input& input) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(1);
        }
        call(input);
        call(input);
        std::raise(SIGSTOP);  // stepping starts here
        call(input);
        std::raise(SIGSTOP);  // and ends here
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    long steps = -1;
    if (WIFSTOPPED(status)) {
        steps = 0;
        for (;;) {
            if (ptrace(PTRACE_SINGLESTEP, child, nullptr, nullptr) != 0) {
                steps = -1;
                break;
            }
            waitpid(child, &status, 0);
            if (!WIFSTOPPED(status) || WSTOPSIG(status) == SIGSTOP) {
                break;
            }
            ++steps;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return steps;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(static_cast<std::size_t>(std::strtoul(argv[i], nullptr, 10)));
    }
    if (sizes.empty()) {
        sizes = {16, 32, 64};
    }
    std::string source;
    const std::vector<Text> corpora = vdi::bench::loadCorpora(source);
    std::printf("corpora: %s\n%-20s %5s %6s %10s %10s\n", source.c_str(), "text", "size", "bytes",
                "toVector", "toString");
    for (const Text& corpus : corpora) {
        if (!corpus.wellFormed) {
            continue;
        }
        for (const std::size_t size : sizes) {
            const Text text = vdi::bench::cutTo(corpus, size);
            const Input input{text.utf8,
                              WideString(reinterpret_cast<const WideChar*>(text.utf16.data()),
                                         static_cast<int>(text.utf16.size()))};
            const long stops = steppedInstructions(noCall, input);
            const long to16 = steppedInstructions(toVector, input);
            const long to8 = steppedInstructions(toString, input);
            if (stops < 0 || to16 < 0 || to8 < 0) {
                std::fprintf(stderr, "the calls cannot be stepped here (ptrace refused)\n");
                return 1;
            }
            std::printf("%-20s %5zu %6zu %10ld %10ld\n", text.name.c_str(), size, text.utf8.size(),
                        to16 - stops, to8 - stops);
        }
    }
    return 0;
}
