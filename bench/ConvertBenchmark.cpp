// Throughput of Convert::toVector and Convert::toString beside ICU (two
// passes and one), glibc's iconv and memcpy, on the same inputs in one
// process. Every output is checked against ICU before it is timed.
// Run: convert_benchmark --benchmark_repetitions=5 --benchmark_format=json
// and turn the JSON into a table and a chart with bench/report.py.
#include <vdi/Convert.h>

#include "utf/Utf.h"

#include "Corpus.h"
#include "CountingAllocator.h"
#include "KernelRows.h"
#include "Peers.h"
#include "Timing.h"
#if defined(VDI_BENCH_SIMDUTF)
#include "SimdutfPeer.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vdi::bench::Text;

WideString wideOf(const std::u16string& units) {
    return WideString(units.data(), static_cast<int>(units.size()));
}

using vdi::bench::add;

// Times `convert` and reports input GB/s and heap allocations per call.
template <typename Convert>
void timeIt(benchmark::State& state, std::size_t inputBytes, const Convert& convert) {
    const long before = vdi::bench::allocationsSoFar();
    vdi::bench::timeLoop(state, inputBytes, convert);
    const long allocations = vdi::bench::allocationsSoFar() - before;
    state.counters["allocs"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The zero-filled targets the library converts into, against a plain
// allocation cleared with memset: the fill must run at memset's speed.
void registerZeroFill(std::size_t units) {
    const std::string label = "size:" + std::to_string(units * sizeof(WideChar));
    add("zero_fill", label, "wide_buffer", [units](benchmark::State& s) {
        timeIt(s, units * sizeof(WideChar), [&] { return WideBuffer(units); });
    });
    add("zero_fill", label, "string", [units](benchmark::State& s) {
        timeIt(s, units * sizeof(WideChar),
               [&] { return std::string(units * sizeof(WideChar), '\0'); });
    });
    add("zero_fill", label, "memset", [units](benchmark::State& s) {
        struct Cleared {
            std::unique_ptr<char[]> bytes;
            char* data() { return bytes.get(); }
        };
        const std::size_t bytes = units * sizeof(WideChar);
        timeIt(s, bytes, [&] {
            Cleared cleared{std::unique_ptr<char[]>(new char[bytes])};
            std::memset(cleared.data(), 0, bytes);
            return cleared;
        });
    });
}

// Which rows an input has beside the library and ICU two-pass.
enum Rows : unsigned {
    kCopy = 1,         // memcpy of the same bytes
    kPeers = 2,        // ICU one-pass, iconv, and our UTF-8 measured first
    kKernels = 4,      // each of our kernels this CPU runs, in the library's passes
    kSimdutf = 8,      // simdutf's kernels, where the benchmark has them
    kCopyFloor = 16,   // the exact result allocated and the characters copied in
    kAllocFloor = 32,  // the exact result allocated and freed
};

// Every input is timed against ICU two-pass, and `rows` says what else.
bool registerText(const std::string& label, const Text& text, unsigned rows) {
    const std::string utf8 = text.utf8;
    const std::u16string utf16 = text.utf16;
    const WideString wide = wideOf(utf16);

    // Outputs first, against ICU two-pass.
    const WideBuffer expected16 = vdi::bench::icuTwoPassToUtf16(utf8);
    const std::string expected8 = vdi::bench::icuTwoPassToUtf8(utf16);
    if (Convert::toVector(utf8) != expected16 || Convert::toString(wide) != expected8) {
        std::fprintf(stderr, "%s: the library's output differs from ICU\n", label.c_str());
        return false;
    }
    const std::size_t bytes8 = utf8.size();
    const std::size_t bytes16 = utf16.size() * 2;
    add("utf8_to_utf16", label, "library",
        [=](benchmark::State& s) { timeIt(s, bytes8, [&] { return Convert::toVector(utf8); }); });
    add("utf16_to_utf8", label, "library",
        [=](benchmark::State& s) { timeIt(s, bytes16, [&] { return Convert::toString(wide); }); });
    add("utf8_to_utf16", label, "icu_two_pass", [=](benchmark::State& s) {
        timeIt(s, bytes8, [&] { return vdi::bench::icuTwoPassToUtf16(utf8); });
    });
    add("utf16_to_utf8", label, "icu_two_pass", [=](benchmark::State& s) {
        timeIt(s, bytes16, [&] { return vdi::bench::icuTwoPassToUtf8(utf16); });
    });
    // The physical limit: a copy of the same bytes.
    if ((rows & kCopy) != 0) {
        add("utf8_to_utf16", label, "memcpy", [=](benchmark::State& s) {
            timeIt(s, bytes8, [&] {
                std::string copy(bytes8, '\0');
                std::memcpy(copy.data(), utf8.data(), bytes8);
                return copy;
            });
        });
        add("utf16_to_utf8", label, "memcpy", [=](benchmark::State& s) {
            timeIt(s, bytes16, [&] {
                std::u16string copy(utf16.size(), u'\0');
                std::memcpy(copy.data(), utf16.data(), bytes16);
                return copy;
            });
        });
    }
    // The floor for a short text: allocate the exact-size result, as the
    // library does, and copy the characters into it.
    if ((rows & kCopyFloor) != 0) {
        add("utf8_to_utf16", label, "floor", [=](benchmark::State& s) {
            timeIt(s, bytes8, [&] {
                WideBuffer out(utf8.size() + 1);
                std::copy(utf8.begin(), utf8.end(), out.begin());
                return out;
            });
        });
        add("utf16_to_utf8", label, "floor", [=](benchmark::State& s) {
            timeIt(s, bytes16, [&] {
                std::string out(utf16.size(), '\0');
                std::transform(utf16.begin(), utf16.end(), out.begin(),
                               [](char16_t unit) { return static_cast<char>(unit); });
                return out;
            });
        });
    }
    // The floor of any text: its exact result allocated, zero-filled as a
    // container is, and freed.
    if ((rows & kAllocFloor) != 0) {
        const std::size_t units = expected16.size();
        const std::size_t bytes = expected8.size();
        add("utf8_to_utf16", label, "floor",
            [=](benchmark::State& s) { timeIt(s, bytes8, [&] { return WideBuffer(units); }); });
        add("utf16_to_utf8", label, "floor", [=](benchmark::State& s) {
            timeIt(s, bytes16, [&] { return std::string(bytes, '\0'); });
        });
    }
#if defined(VDI_BENCH_SIMDUTF)
    if ((rows & kSimdutf) != 0) {
        namespace peer = vdi::bench::simdutf_peer;
        for (const std::string& kernel : peer::kernels()) {
            if (peer::toUtf16(kernel, utf8) != expected16 ||
                peer::toUtf8(kernel, utf16) != expected8) {
                std::fprintf(stderr, "%s: simdutf's %s kernel differs from ICU\n", label.c_str(),
                             kernel.c_str());
                return false;
            }
            add("utf8_to_utf16", label, "simdutf_" + kernel, [=](benchmark::State& s) {
                timeIt(s, bytes8, [&] { return peer::toUtf16(kernel, utf8); });
            });
            add("utf16_to_utf8", label, "simdutf_" + kernel, [=](benchmark::State& s) {
                timeIt(s, bytes16, [&] { return peer::toUtf8(kernel, utf16); });
            });
        }
    }
#endif
    if ((rows & kKernels) != 0) {
        vdi::bench::addKernelRows(
            utf8, utf16,
            [&](const char* direction, const std::string& peer, std::size_t bytes, auto convert) {
                add(direction, label, peer,
                    [=](benchmark::State& s) { timeIt(s, bytes, convert); });
            });
    }
    if ((rows & kPeers) == 0) {
        return true;
    }
    add("utf8_to_utf16", label, "measured", [=](benchmark::State& s) {
        timeIt(s, bytes8, [&] { return vdi::bench::measuredToUtf16(utf8); });
    });
    add("utf8_to_utf16", label, "icu_one_pass", [=](benchmark::State& s) {
        timeIt(s, bytes8, [&] { return vdi::bench::icuOnePassToUtf16(utf8); });
    });
    add("utf16_to_utf8", label, "icu_one_pass", [=](benchmark::State& s) {
        timeIt(s, bytes16, [&] { return vdi::bench::icuOnePassToUtf8(utf16); });
    });
    // iconv stops at the first ill-formed sequence instead of replacing it.
    if (text.wellFormed && vdi::bench::iconvToUtf16(utf8) == expected16 &&
        vdi::bench::iconvToUtf8(utf16) == expected8) {
        add("utf8_to_utf16", label, "iconv", [=](benchmark::State& s) {
            timeIt(s, bytes8, [&] { return vdi::bench::iconvToUtf16(utf8); });
        });
        add("utf16_to_utf8", label, "iconv", [=](benchmark::State& s) {
            timeIt(s, bytes16, [&] { return vdi::bench::iconvToUtf8(utf16); });
        });
    }
    return true;
}

// The texts callers pass, names to messages: each well-formed corpus cut at a
// character to each size, with every kernel, simdutf and the floor beside.
void registerSweep(const std::vector<Text>& corpora, bool& ok) {
    for (const Text& text : corpora) {
        if (!text.wellFormed) {
            continue;
        }
        for (const std::size_t size : vdi::bench::kSweepSizes) {
            const std::string label = "sweep:" + std::to_string(size) + ":" + text.name;
            ok = registerText(label, vdi::bench::cutTo(text, size),
                              kKernels | kSimdutf | kAllocFloor) &&
                 ok;
        }
    }
}

// The cost of a fault: french-wiki with one fault every so many bytes, in
// either direction, beside the corpus itself. How many faults each form has
// goes into the context ("faults:<spacing>": UTF-8's, then UTF-16's), for
// bench/report.py to divide the time they add by.
void registerFaults(const std::vector<Text>& corpora, bool& ok) {
    const auto french = std::find_if(corpora.begin(), corpora.end(),
                                     [](const Text& text) { return text.name == "french-wiki"; });
    if (french == corpora.end() || !french->wellFormed) {
        std::fprintf(stderr, "fault rows left out: no well-formed french-wiki corpus\n");
        return;
    }
    for (const std::size_t spacing : vdi::bench::kFaultSpacings) {
        std::size_t faults8 = 0;
        std::size_t faults16 = 0;
        const Text text = vdi::bench::withFaults(*french, spacing, faults8, faults16);
        const std::string label = "faults:" + std::to_string(spacing);
        ok = registerText(label + ":french-wiki", text, kKernels | kSimdutf) && ok;
        benchmark::AddCustomContext(label,
                                    std::to_string(faults8) + " " + std::to_string(faults16));
    }
}

// `piece` repeated to about `size` bytes.
std::string repeated(const std::string& piece, std::size_t size) {
    std::string out;
    out.reserve(size + piece.size());
    while (out.size() < size) {
        out += piece;
    }
    return out;
}

// Dense ill-formed text, as a hostile sender would make it: UTF-8 whose
// every few bytes are a fault, and UTF-16 of unpaired surrogates. Each is
// timed in the direction it attacks; the other direction converts the
// U+FFFD it becomes.
void registerHostile(bool& ok) {
    constexpr std::size_t kSize = std::size_t{1} << 20;
    const struct {
        const char* name;
        std::string piece;
    } utf8Cases[] = {
        {"continuations", "\x80"},      {"ascii-continuation", "a\x80"},         {"ff", "\xFF"},
        {"surrogates", "\xED\xA0\x80"}, {"truncated-four-byte", "\xF0\x9F\x98"},
    };
    for (const auto& c : utf8Cases) {
        const std::string utf8 = repeated(c.piece, kSize);
        const WideBuffer wide = vdi::bench::icuTwoPassToUtf16(utf8);
        const Text text{c.name, utf8, std::u16string(wide.begin(), wide.end() - 1), false};
        ok = registerText(std::string("hostile:") + c.name, text, kCopy) && ok;
    }
    const struct {
        const char* name;
        std::u16string piece;
    } utf16Cases[] = {
        {"lone-high-surrogates", std::u16string(1, u'\xD800')},
        {"lone-low-surrogates", std::u16string(1, u'\xDC00')},
        {"ascii-lone-surrogate", std::u16string{u'a', u'\xDBFF'}},
        {"reversed-pairs", std::u16string{u'\xDE00', u'\xD83D'}},
    };
    for (const auto& c : utf16Cases) {
        std::u16string utf16;
        while (utf16.size() * 2 < kSize) {
            utf16 += c.piece;
        }
        const Text text{c.name, vdi::bench::icuTwoPassToUtf8(utf16), utf16, false};
        ok = registerText(std::string("hostile:") + c.name, text, kCopy) && ok;
    }
}

}  // namespace

// Whether simdutf is in, and which of its kernels this CPU runs.
std::string simdutfStatus() {
#if defined(VDI_BENCH_SIMDUTF)
    std::string kernels;
    for (const std::string& kernel : vdi::bench::simdutf_peer::kernels()) {
        kernels += (kernels.empty() ? "" : ", ") + kernel;
    }
    return std::string("version ") + vdi::bench::simdutf_peer::version() +
           ", kernels: " + (kernels.empty() ? "none this CPU runs" : kernels);
#else
    return "left out (configure with -DVDI_BENCH_SIMDUTF_DIR=<simdutf checkout>)";
#endif
}

// The CPU's model, as the kernel reports it.
std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown";
}

// The compiler that built the benchmark and the library.
std::string compiler() {
#if defined(__clang__)
    return std::string("clang ") + __clang_version__;
#elif defined(__GNUC__)
    return std::string("GCC ") + __VERSION__;
#else
    return "unknown";
#endif
}

int main(int argc, char** argv) {
    std::string source;
    const std::vector<Text> corpora = vdi::bench::loadCorpora(source);
    std::fprintf(stderr, "corpora: %s\n", source.c_str());
    bool ok = true;
    for (const auto& text : corpora) {
        ok = registerText("corpus:" + text.name, text, kCopy | kPeers | kKernels | kSimdutf) && ok;
    }
    for (const auto& text : corpora) {
        if (text.name != "french-wiki") {
            continue;
        }
        for (std::size_t size = 16; size <= (8u << 20); size *= size < (4u << 20) ? 4 : 2) {
            ok = registerText("size:" + std::to_string(size), vdi::bench::cutTo(text, size),
                              kCopy) &&
                 ok;
        }
    }
    for (const Text& text : vdi::bench::shortTexts()) {
        ok = registerText(text.name, text, kCopy | kCopyFloor | kSimdutf) && ok;
    }
    registerSweep(corpora, ok);
    registerFaults(corpora, ok);
    registerHostile(ok);
    registerZeroFill(std::size_t{1} << 19);
    if (!ok) {
        return 1;
    }
    benchmark::AddCustomContext("corpora", source);
    benchmark::AddCustomContext("simdutf", simdutfStatus());
    benchmark::AddCustomContext("cpu_model", cpuModel());
    benchmark::AddCustomContext("compiler", compiler());
    // Google Benchmark warns of its own library's build, which Debian's
    // package makes without NDEBUG; this benchmark and the library are
    // optimised whatever it says.
    benchmark::AddCustomContext("note",
                                "a \"Library was built as DEBUG\" warning below is of "
                                "Google Benchmark's own package, not of this benchmark");
    benchmark::AddCustomContext("kernel", vdi::utf::kernelInfo(vdi::utf::widestKernel()).name);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
