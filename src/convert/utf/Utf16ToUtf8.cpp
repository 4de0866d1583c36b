#include "AsciiKernels.h"

namespace vdi::utf {
namespace {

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

void encode(char32_t value, std::size_t length, unsigned char* out) noexcept {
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

template <typename Kernel>
std::size_t measure(const char16_t* p, const char16_t* end) noexcept {
    std::size_t bytes = 0;
    while (p != end) {
        std::size_t taken = 0;
        bytes += Kernel::bmpLength(p, static_cast<std::size_t>(end - p), taken);
        p += taken;
        if (taken == 0) {
            const Scalar scalar = readScalar(p, end);
            p += scalar.units;
            bytes += encodedLength(scalar.value);
        }
    }
    return bytes;
}

template <typename Kernel>
std::size_t convert(const char16_t* p, const char16_t* end, unsigned char* dst,
                    std::size_t capacity) noexcept {
    unsigned char* out = dst;
    unsigned char* const outEnd = dst + capacity;
    while (p != end) {
        const std::size_t ascii = Kernel::run(p, static_cast<std::size_t>(end - p));
        if (ascii > static_cast<std::size_t>(outEnd - out)) {
            return 0;
        }
        Kernel::narrow(p, ascii, out);
        p += ascii;
        out += ascii;
        while (p != end && *p >= 0x80) {
            const Scalar scalar = readScalar(p, end);
            const std::size_t length = encodedLength(scalar.value);
            if (static_cast<std::size_t>(outEnd - out) < length) {
                return 0;
            }
            encode(scalar.value, length, out);
            p += scalar.units;
            out += length;
        }
    }
    return static_cast<std::size_t>(out - dst);
}

}  // namespace

std::size_t utf8Length(const char16_t* src, std::size_t count, Kernel kernel) noexcept {
    return withKernel(kernel,
                      [&](auto ascii) { return measure<decltype(ascii)>(src, src + count); });
}

std::size_t utf16ToUtf8(const char16_t* src, std::size_t count, char* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    auto* out = reinterpret_cast<unsigned char*>(dst);
    return withKernel(kernel, [&](auto ascii) {
        return convert<decltype(ascii)>(src, src + count, out, capacity);
    });
}

}  // namespace vdi::utf
