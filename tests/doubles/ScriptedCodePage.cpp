/*
 * Stands in for the code-page conversion functions so that tests can steer their results.
 * wideToUtf8 and utf8ToWide each hand a measuring and a writing step to answer, which logs the
 * call and then goes by the output pointer: null means measure, otherwise convert. The shared
 * script decides whether the chosen step runs at all.
 */
#include "ScriptedCodePage.h"

#include "CodePage.h"
#include "utf/Utf.h"

#include <cstddef>

namespace vdi::test {

CodePageScript& codePageScript() {
    static CodePageScript script;
    return script;
}

}  // namespace vdi::test

namespace vdi::detail {
namespace {

template <typename Measure, typename Write>
int answer(bool toUtf8, const void* src, int srcCount, const void* dst, int dstSize,
           Measure measure, Write write) {
    auto& script = test::codePageScript();
    // Logged before any branch, so that calls scripted to fail still appear in the list.
    script.calls.push_back({toUtf8, src, srcCount, dst != nullptr, dstSize});
    if (dst == nullptr) {
        if (script.failMeasuring) {
            return 0;
        }
        return script.readInput ? static_cast<int>(measure()) : script.measuredAnswer;
    }
    // With readInput false nothing can be written, so converting returns 0 even after measuring
    // gave measuredAnswer.
    if (script.skipConverting || !script.readInput) {
        return 0;
    }
    return static_cast<int>(write());
}

}  // namespace

int wideToUtf8(const WideChar* src, int srcCount, char* dst, int dstSize) noexcept {
    const auto* units = reinterpret_cast<const char16_t*>(src);
    const auto count = static_cast<std::size_t>(srcCount);
    return answer(
        true, src, srcCount, dst, dstSize, [&] { return utf::utf8Length(units, count); },
        [&] { return utf::utf16ToUtf8(units, count, dst, static_cast<std::size_t>(dstSize)); });
}

int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept {
    if (test::codePageScript().swallowTerminator && srcCount >= 2) {
        // Leaves out the terminator and the byte before it: for "ab" and its zero, srcCount 3
        // gives text 1, so measuring answers 1 + 1 = 2 and converting writes 'a', then U+FFFD.
        const auto text = static_cast<std::size_t>(srcCount - 2);
        return answer(
            false, src, srcCount, dst, dstSize, [&] { return utf::utf16Length(src, text) + 1; },
            [&] {
                const std::size_t written = utf::utf8ToUtf16(
                    src, text, reinterpret_cast<char16_t*>(dst), static_cast<std::size_t>(dstSize));
                dst[written] = WideChar{0xFFFD};
                return written + 1;
            });
    }
    const auto count = static_cast<std::size_t>(srcCount);
    return answer(
        false, src, srcCount, dst, dstSize, [&] { return utf::utf16Length(src, count); },
        [&] {
            return utf::utf8ToUtf16(src, count, reinterpret_cast<char16_t*>(dst),
                                    static_cast<std::size_t>(dstSize));
        });
}

}  // namespace vdi::detail
