#include "Utf.h"

#include <cstdint>
#include <cstring>

namespace vdi::utf {
namespace {

constexpr std::uint64_t kNonAscii = 0xFF80FF80FF80FF80u;

bool isAsciiQuad(const char16_t* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    return (word & kNonAscii) == 0;
}

bool isHighSurrogate(char32_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

struct Scalar {
    char32_t value;
    std::size_t units;  // code units consumed: 2 for a surrogate pair
};

// The scalar value at p (p < end): a pair's value, U+FFFD for an unpaired surrogate.
Scalar readScalar(const char16_t* p, const char16_t* end) noexcept {
    const char32_t unit = p[0];
    if (isHighSurrogate(unit) && end - p >= 2 && isLowSurrogate(p[1])) {
        return {0x10000 + ((unit - 0xD800) << 10) + (p[1] - 0xDC00u), 2};
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
        return {0xFFFD, 1};
    }
    return {unit, 1};
}

std::size_t encodedLength(char32_t value) noexcept {
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

}  // namespace

std::size_t utf8Length(const char16_t* src, std::size_t count) noexcept {
    const char16_t* p = src;
    const char16_t* const end = src + count;
    std::size_t bytes = 0;
    while (p != end) {
        if (end - p >= 4 && isAsciiQuad(p)) {
            p += 4;
            bytes += 4;
            continue;
        }
        const Scalar scalar = readScalar(p, end);
        p += scalar.units;
        bytes += encodedLength(scalar.value);
    }
    return bytes;
}

std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst,
                        std::size_t capacity) noexcept {
    const char16_t* p = src;
    const char16_t* const end = src + count;
    auto* out = reinterpret_cast<unsigned char*>(dst);
    auto* const outEnd = out + capacity;
    while (p != end) {
        if (end - p >= 4 && outEnd - out >= 4 && isAsciiQuad(p)) {
            for (int i = 0; i < 4; ++i) {
                out[i] = static_cast<unsigned char>(p[i]);
            }
            p += 4;
            out += 4;
            continue;
        }
        const Scalar scalar = readScalar(p, end);
        const char32_t value = scalar.value;
        const std::size_t length = encodedLength(value);
        if (static_cast<std::size_t>(outEnd - out) < length) {
            return 0;
        }
        p += scalar.units;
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
        out += length;
    }
    return static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(dst));
}

}  // namespace vdi::utf
