// Decoding of one UTF-8 sequence, shared by the measuring and converting passes.
#pragma once

#include <cstddef>

namespace vdi::utf {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Sequence {
    char32_t codePoint;  // kReplacement for an ill-formed sequence
    std::size_t length;  // bytes consumed: the sequence, or its maximal subpart
};

// Decodes the sequence that starts at p (p < end, *p >= 0x80). An ill-formed
// sequence consumes its maximal subpart: the longest prefix that some
// well-formed sequence starts with, and at least one byte.
inline Sequence decodeSequenceExactly(const unsigned char* p, const unsigned char* end) noexcept {
    const unsigned lead = p[0];
    const std::size_t available = static_cast<std::size_t>(end - p);
    const auto inRange = [&](std::size_t i, unsigned low, unsigned high) {
        return i < available && p[i] >= low && p[i] <= high;
    };
    if (lead < 0xC2 || lead > 0xF4) {
        return {kReplacement, 1};
    }
    if (lead < 0xE0) {
        if (!inRange(1, 0x80, 0xBF)) {
            return {kReplacement, 1};
        }
        return {(lead & 0x1Fu) << 6 | (p[1] & 0x3Fu), 2};
    }
    // The second byte's range excludes overlong forms, surrogates and values
    // above U+10FFFF; every later byte is a plain continuation byte.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (!inRange(1, low, high)) {
        return {kReplacement, 1};
    }
    if (!inRange(2, 0x80, 0xBF)) {
        return {kReplacement, 2};
    }
    if (lead < 0xF0) {
        return {(lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu), 3};
    }
    if (!inRange(3, 0x80, 0xBF)) {
        return {kReplacement, 3};
    }
    return {(lead & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu), 4};
}

inline bool isContinuation(unsigned byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

// The same, with the well-formed sequences that real text is made of
// decoded first, in few branches.
inline Sequence decodeSequence(const unsigned char* p, const unsigned char* end) noexcept {
    if (end - p >= 4) {
        const unsigned lead = p[0];
        if (lead >= 0xC2 && lead <= 0xDF && isContinuation(p[1])) {
            return {(lead & 0x1Fu) << 6 | (p[1] & 0x3Fu), 2};
        }
        if ((lead & 0xF0) == 0xE0 && isContinuation(p[1]) && isContinuation(p[2])) {
            const char32_t value = (lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (value >= 0x800 && (value < 0xD800 || value > 0xDFFF)) {
                return {value, 3};
            }
        } else if ((lead & 0xF8) == 0xF0 && isContinuation(p[1]) && isContinuation(p[2]) &&
                   isContinuation(p[3])) {
            const char32_t value =
                (lead & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
            if (value >= 0x10000 && value <= 0x10FFFF) {
                return {value, 4};
            }
        }
    }
    return decodeSequenceExactly(p, end);
}

}  // namespace vdi::utf
