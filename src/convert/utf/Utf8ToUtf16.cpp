#include "Utf.h"
#include "Utf8Sequence.h"

#include <cstdint>
#include <cstring>

namespace vdi::utf {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

bool isAsciiWord(const unsigned char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    return (word & kHighBits) == 0;
}

}  // namespace

std::size_t utf16Length(const char* src, std::size_t size) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    const auto* const end = p + size;
    std::size_t units = 0;
    while (p != end) {
        if (end - p >= 8 && isAsciiWord(p)) {
            p += 8;
            units += 8;
        } else if (*p < 0x80) {
            ++p;
            ++units;
        } else {
            const Sequence sequence = decodeSequence(p, end);
            p += sequence.length;
            units += sequence.codePoint > 0xFFFF ? 2 : 1;
        }
    }
    return units;
}

std::size_t utf8ToUtf16(const char* src, std::size_t size, char16_t* dst,
                        std::size_t capacity) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    const auto* const end = p + size;
    char16_t* out = dst;
    char16_t* const outEnd = dst + capacity;
    while (p != end) {
        if (end - p >= 8 && outEnd - out >= 8 && isAsciiWord(p)) {
            for (int i = 0; i < 8; ++i) {
                out[i] = p[i];
            }
            p += 8;
            out += 8;
            continue;
        }
        if (out == outEnd) {
            return 0;
        }
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        const Sequence sequence = decodeSequence(p, end);
        p += sequence.length;
        if (sequence.codePoint <= 0xFFFF) {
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
    return static_cast<std::size_t>(out - dst);
}

}  // namespace vdi::utf
