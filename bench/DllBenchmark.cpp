// Throughput of the 32-bit Windows DLL through its exported functions, with
// the platform's converter and with our own, in one process: each DLL is
// loaded from its own build, and timed beside the platform's converter
// called the way the library calls it, each of our kernels the CPU runs,
// and the allocation floor of each result (the zero-filled result of the
// exact size, allocated and freed). Every output is checked first: our
// DLL's against our scalar kernel, the platform DLL's against the
// platform's converter.
//   dll_benchmark --dll-platform=<dll> --dll-own=<dll> [benchmark flags]
#include <vdi/WideString.h>

#include "utf/Utf.h"

#include "Corpus.h"
#include "KernelRows.h"
#include "Timing.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vdi::bench::Text;
using vdi::bench::timeLoop;

using ToString = std::string (*)(const WideString&);
using ToVector = WideBuffer (*)(const std::string&);

struct Dll {
    const char* peer;  // the benchmark's name for it
    std::string path;
    ToString toString = nullptr;
    ToVector toVector = nullptr;
};

// The address of the export whose name begins with `prefix`: the mangled
// names of Convert's functions end in the types of the outside components.
FARPROC exportStartingWith(HMODULE module, const char* prefix) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* name = reinterpret_cast<const char*>(base + names[i]);
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) {
            return GetProcAddress(module, name);
        }
    }
    return nullptr;
}

// Rates by the wall clock: Wine's process clock ticks too coarsely for calls
// of a few hundred nanoseconds.
void add(const std::string& direction, const std::string& label, const std::string& peer,
         std::function<void(benchmark::State&)> run) {
    vdi::bench::add(direction, label, peer, std::move(run))->UseRealTime();
}

bool load(Dll& dll) {
    const HMODULE module = LoadLibraryExA(dll.path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", dll.path.c_str(), GetLastError());
        return false;
    }
    dll.toString = reinterpret_cast<ToString>(
        reinterpret_cast<void*>(exportStartingWith(module, "_ZN7Convert8toString")));
    dll.toVector = reinterpret_cast<ToVector>(reinterpret_cast<void*>(
        exportStartingWith(module, "_ZN7Convert8toVectorERKNSt7__cxx1112basic_string")));
    if (dll.toString == nullptr || dll.toVector == nullptr) {
        std::fprintf(stderr, "%s does not export Convert::toString and toVector\n",
                     dll.path.c_str());
        return false;
    }
    return true;
}

// The platform's converter as the library calls it: the text and its
// terminator measured, then converted into a zero-filled result of that size.
WideBuffer platformToUtf16(const std::string& utf8) {
    const int count = static_cast<int>(utf8.size() + 1);
    const int measured = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), count, nullptr, 0);
    WideBuffer out(static_cast<std::size_t>(measured));
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), count, out.data(), measured);
    return out;
}

std::string platformToUtf8(const WideString& wide) {
    const int count = wide.GetLength() + 1;
    const int measured =
        WideCharToMultiByte(CP_UTF8, 0, wide.GetString(), count, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(measured), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.GetString(), count, out.data(), measured, nullptr,
                        nullptr);
    out.pop_back();
    return out;
}

std::u16string units(const WideBuffer& buffer) {
    return std::u16string(buffer.begin(), buffer.end());
}

bool registerText(const std::string& label, const Text& text, const std::vector<Dll>& dlls) {
    const std::string utf8 = text.utf8;
    const WideString wide(reinterpret_cast<const wchar_t*>(text.utf16.data()),
                          static_cast<int>(text.utf16.size()));
    constexpr vdi::utf::Kernel kScalar = vdi::utf::Kernel::scalar;
    std::u16string own16(vdi::utf::utf16Length(utf8.data(), utf8.size() + 1, kScalar), u'\0');
    vdi::utf::utf8ToUtf16(utf8.data(), utf8.size() + 1, own16.data(), own16.size(), kScalar);
    std::string own8(vdi::utf::utf8Length(text.utf16.data(), text.utf16.size(), kScalar), '\0');
    vdi::utf::utf16ToUtf8(text.utf16.data(), text.utf16.size(), own8.data(), own8.size(), kScalar);
    WideBuffer platform16 = platformToUtf16(utf8);
    if (platform16.empty() || platform16.back() != 0) {
        platform16.push_back(0);  // the library's terminator where the platform swallowed it
    }
    const std::string platform8 = platformToUtf8(wide);
    for (const Dll& dll : dlls) {
        const bool own = std::strcmp(dll.peer, "dll_own") == 0;
        if (units(dll.toVector(utf8)) != (own ? own16 : units(platform16)) ||
            dll.toString(wide) != (own ? own8 : platform8)) {
            std::fprintf(stderr, "%s: %s converts otherwise than expected\n", label.c_str(),
                         dll.peer);
            return false;
        }
    }
    const std::size_t bytes8 = utf8.size();
    const std::size_t bytes16 = text.utf16.size() * 2;
    for (const Dll& dll : dlls) {
        const ToVector toVector = dll.toVector;
        const ToString toString = dll.toString;
        add("utf8_to_utf16", label, dll.peer,
            [=](benchmark::State& s) { timeLoop(s, bytes8, [&] { return toVector(utf8); }); });
        add("utf16_to_utf8", label, dll.peer,
            [=](benchmark::State& s) { timeLoop(s, bytes16, [&] { return toString(wide); }); });
    }
    add("utf8_to_utf16", label, "platform",
        [=](benchmark::State& s) { timeLoop(s, bytes8, [&] { return platformToUtf16(utf8); }); });
    add("utf16_to_utf8", label, "platform",
        [=](benchmark::State& s) { timeLoop(s, bytes16, [&] { return platformToUtf8(wide); }); });
    const std::size_t units16 = own16.size();
    const std::size_t units8 = own8.size();
    add("utf8_to_utf16", label, "floor",
        [=](benchmark::State& s) { timeLoop(s, bytes8, [&] { return WideBuffer(units16); }); });
    add("utf16_to_utf8", label, "floor", [=](benchmark::State& s) {
        timeLoop(s, bytes16, [&] { return std::string(units8, '\0'); });
    });
    vdi::bench::addKernelRows(
        text.utf8, text.utf16,
        [&](const char* direction, const std::string& peer, std::size_t bytes, auto convert) {
            add(direction, label, peer, [=](benchmark::State& s) { timeLoop(s, bytes, convert); });
        });
    return true;
}

// Takes --dll-platform= and --dll-own= out of the arguments.
std::vector<Dll> dllsFrom(int& argc, char** argv) {
    std::vector<Dll> dlls;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--dll-platform=", 0) == 0) {
            dlls.push_back({"dll_platform", arg.substr(15)});
        } else if (arg.rfind("--dll-own=", 0) == 0) {
            dlls.push_back({"dll_own", arg.substr(10)});
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return dlls;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Dll> dlls = dllsFrom(argc, argv);
    if (dlls.empty()) {
        std::fprintf(stderr, "usage: dll_benchmark --dll-platform=<dll> --dll-own=<dll> ...\n");
        return 2;
    }
    for (Dll& dll : dlls) {
        if (!load(dll)) {
            return 1;
        }
    }
    std::string source;
    const std::vector<Text> corpora = vdi::bench::loadCorpora(source);
    std::fprintf(stderr, "corpora: %s\n", source.c_str());
    bool ok = true;
    for (const Text& text : corpora) {
        ok = registerText("corpus:" + text.name, text, dlls) && ok;
    }
    for (const Text& text : vdi::bench::shortTexts()) {
        ok = registerText(text.name, text, dlls) && ok;
    }
    // The size sweep, as the Linux benchmark has it.
    for (const Text& text : corpora) {
        if (!text.wellFormed) {
            continue;
        }
        for (const std::size_t size : vdi::bench::kSweepSizes) {
            const std::string label = "sweep:" + std::to_string(size) + ":" + text.name;
            ok = registerText(label, vdi::bench::cutTo(text, size), dlls) && ok;
        }
    }
    if (!ok) {
        return 1;
    }
    benchmark::AddCustomContext("corpora", source);
    benchmark::AddCustomContext("kernel", vdi::utf::kernelInfo(vdi::utf::widestKernel()).name);
    benchmark::AddCustomContext("reference", "dll_platform");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
