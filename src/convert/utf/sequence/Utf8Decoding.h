// UTF-8 to UTF-16 a sequence at a time: the reference conversion. Runs of
// ASCII go to the kernel's steps (its `Runs`: scalar/ScalarRuns.h,
// sse2/Sse2Runs.h). It converts whole texts for the scalar and SSE2
// kernels and AVX2's short texts with faults (paths::avx2BySequence), and
// measures the last bytes of the vector kernels' measuring passes; their
// chunks take faults beside four-byte sequences through decodeSequence
// alone.
#pragma once

#include "utf/sequence/Utf8Sequence.h"

#include <cstddef>

namespace vdi::utf {

inline std::size_t utf16Units(char32_t codePoint) noexcept {
    return codePoint > 0xFFFF ? 2 : 1;
}

// Writes the UTF-16 form of a code point; false where it does not fit.
inline bool appendUtf16(char32_t codePoint, char16_t*& out, char16_t* outEnd) noexcept {
    if (codePoint <= 0xFFFF) {
        if (out == outEnd) {
            return false;
        }
        *out++ = static_cast<char16_t>(codePoint);
        return true;
    }
    if (outEnd - out < 2) {
        return false;
    }
    const char32_t offset = codePoint - 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (offset >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    return true;
}

// The UTF-16 length of [p, end).
template <typename Runs>
std::size_t measureUtf8(const unsigned char* p, const unsigned char* end) noexcept {
    std::size_t units = 0;
    while (p != end) {
        const std::size_t ascii = Runs::asciiLength(p, static_cast<std::size_t>(end - p));
        p += ascii;
        units += ascii;
        while (p != end && *p >= 0x80) {
            const Sequence sequence = decodeSequence(p, end);
            p += sequence.length;
            units += utf16Units(sequence.codePoint);
        }
    }
    return units;
}

// Converts [p, end) to [out, outEnd), moving out past what it writes; false
// where the result does not fit.
template <typename Runs>
bool decodeUtf8(const unsigned char* p, const unsigned char* end, char16_t*& out,
                char16_t* outEnd) noexcept {
    while (p != end) {
        // The sequences beyond ASCII first: in the other order GCC laid the
        // loop out so that text of faults alone took 1.5 times as long.
        if (*p >= 0x80) {
            do {
                const Sequence sequence = decodeSequence(p, end);
                p += sequence.length;
                if (!appendUtf16(sequence.codePoint, out, outEnd)) {
                    return false;
                }
            } while (p != end && *p >= 0x80);
            continue;
        }
        const auto room = static_cast<std::size_t>(outEnd - out);
        const std::size_t ascii =
            Runs::widenAsciiRun(p, static_cast<std::size_t>(end - p), out, room);
        p += ascii;
        out += ascii;
        if (ascii == room && p != end && *p < 0x80) {
            return false;  // the run goes on past the result's end
        }
    }
    return true;
}

}  // namespace vdi::utf
