// UTF-16 to UTF-8 a code point at a time: the reference conversion. Runs of
// ASCII and stretches without surrogates go to the kernel's steps (its
// `Runs`: scalar/ScalarRuns.h, sse2/Sse2Runs.h). It converts whole texts
// for the scalar and SSE2 kernels and texts too short for a vector
// kernel's entries (Dispatch.cpp), and measures the last units that AVX2's
// measuring pass leaves; AVX-512's UTF-16 to UTF-8 entries never call it.
#pragma once

#include <cstddef>

namespace vdi::utf {

inline bool isHighSurrogate(char32_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

struct Scalar {
    char32_t value;
    std::size_t units;  // code units consumed: 2 for a surrogate pair
};

// The scalar value at p (p < end): a pair's value, U+FFFD for an unpaired surrogate.
inline Scalar readScalar(const char16_t* p, const char16_t* end) noexcept {
    const char32_t unit = p[0];
    if (isHighSurrogate(unit) && end - p >= 2 && isLowSurrogate(p[1])) {
        return {0x10000 + ((unit - 0xD800) << 10) + (p[1] - 0xDC00u), 2};
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
        return {0xFFFD, 1};
    }
    return {unit, 1};
}

inline std::size_t encodedLength(char32_t value) noexcept {
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

inline void encode(char32_t value, std::size_t length, unsigned char* out) noexcept {
    switch (length) {
        case 1:
            out[0] = static_cast<unsigned char>(value);
            break;
        case 2:
            out[0] = static_cast<unsigned char>(0xC0 | value >> 6);
            out[1] = static_cast<unsigned char>(0x80 | (value & 0x3F));
            break;
        case 3:
            out[0] = static_cast<unsigned char>(0xE0 | value >> 12);
            out[1] = static_cast<unsigned char>(0x80 | (value >> 6 & 0x3F));
            out[2] = static_cast<unsigned char>(0x80 | (value & 0x3F));
            break;
        default:
            out[0] = static_cast<unsigned char>(0xF0 | value >> 18);
            out[1] = static_cast<unsigned char>(0x80 | (value >> 12 & 0x3F));
            out[2] = static_cast<unsigned char>(0x80 | (value >> 6 & 0x3F));
            out[3] = static_cast<unsigned char>(0x80 | (value & 0x3F));
            break;
    }
}

// The UTF-8 length of [p, end). ASCII first: most text, and nearly every
// identifier, is nothing else.
template <typename Runs>
std::size_t measureUtf16(const char16_t* p, const char16_t* end) noexcept {
    const std::size_t ascii = Runs::asciiLength(p, static_cast<std::size_t>(end - p));
    std::size_t bytes = ascii;
    p += ascii;
    while (p != end) {
        std::size_t taken = 0;
        bytes += Runs::bmpUtf8Length(p, static_cast<std::size_t>(end - p), taken);
        p += taken;
        if (taken == 0) {
            const Scalar scalar = readScalar(p, end);
            p += scalar.units;
            bytes += encodedLength(scalar.value);
        }
    }
    return bytes;
}

// Writes the UTF-8 form of the scalar value at p (p < end) and returns the
// units it took, or 0 where it does not fit.
inline std::size_t encodeOne(const char16_t* p, const char16_t* end, unsigned char*& out,
                             unsigned char* outEnd) noexcept {
    const Scalar scalar = readScalar(p, end);
    const std::size_t length = encodedLength(scalar.value);
    if (static_cast<std::size_t>(outEnd - out) < length) {
        return 0;
    }
    encode(scalar.value, length, out);
    out += length;
    return scalar.units;
}

// Converts [p, end) to [out, outEnd), moving out past what it writes; false
// where the result does not fit.
template <typename Runs>
bool encodeUtf16(const char16_t* p, const char16_t* end, unsigned char*& out,
                 unsigned char* outEnd) noexcept {
    while (p != end) {
        const auto room = static_cast<std::size_t>(outEnd - out);
        const std::size_t ascii =
            Runs::narrowAsciiRun(p, static_cast<std::size_t>(end - p), out, room);
        p += ascii;
        out += ascii;
        if (ascii == room && p != end && *p < 0x80) {
            return false;  // the run goes on past the result's end
        }
        while (p != end && *p >= 0x80) {
            const std::size_t taken = encodeOne(p, end, out, outEnd);
            if (taken == 0) {
                return false;
            }
            p += taken;
        }
    }
    return true;
}

}  // namespace vdi::utf
