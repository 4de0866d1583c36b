#include "AsciiKernels.h"
#include "Utf8Sequence.h"

namespace vdi::utf {
namespace {

template <typename Ascii>
std::size_t measure(const unsigned char* p, const unsigned char* end) noexcept {
    std::size_t units = 0;
    while (p != end) {
        const std::size_t ascii = Ascii::run(p, static_cast<std::size_t>(end - p));
        p += ascii;
        units += ascii;
        while (p != end && *p >= 0x80) {
            const Sequence sequence = decodeSequence(p, end);
            p += sequence.length;
            units += sequence.codePoint > 0xFFFF ? 2 : 1;
        }
    }
    return units;
}

template <typename Ascii>
std::size_t convert(const unsigned char* p, const unsigned char* end, char16_t* dst,
                    std::size_t capacity) noexcept {
    char16_t* out = dst;
    char16_t* const outEnd = dst + capacity;
    while (p != end) {
        const std::size_t ascii = Ascii::run(p, static_cast<std::size_t>(end - p));
        if (ascii > static_cast<std::size_t>(outEnd - out)) {
            return 0;
        }
        Ascii::widen(p, ascii, out);
        p += ascii;
        out += ascii;
        while (p != end && *p >= 0x80) {
            const Sequence sequence = decodeSequence(p, end);
            p += sequence.length;
            if (sequence.codePoint <= 0xFFFF) {
                if (out == outEnd) {
                    return 0;
                }
                *out++ = static_cast<char16_t>(sequence.codePoint);
            } else {
                if (outEnd - out < 2) {
                    return 0;
                }
                const char32_t offset = sequence.codePoint - 0x10000;
                *out++ = static_cast<char16_t>(0xD800 + (offset >> 10));
                *out++ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
            }
        }
    }
    return static_cast<std::size_t>(out - dst);
}

}  // namespace

std::size_t utf16Length(const char* src, std::size_t size, Kernel kernel) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    return withKernel(kernel, [&](auto ascii) { return measure<decltype(ascii)>(p, p + size); });
}

std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst, std::size_t capacity,
                        Kernel kernel) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    return withKernel(
        kernel, [&](auto ascii) { return convert<decltype(ascii)>(p, p + size, dst, capacity); });
}

}  // namespace vdi::utf
