/*
 * Converts identifiers between their text form and the fields of TQXGUIDBase. Parsing first
 * settles the length and braces, then gathers the digits into 16 local bytes, and fills the fields
 * last, so a rejected text changes nothing. Writing runs the other way, putting digits into a
 * template that already has its braces and hyphens. Both directions take the hyphen positions from
 * one function, counted without the opening brace.
 */
#include <tqx/TQXGUID.h>
#include <tqx/TQXStatus.h>

#include <cstddef>

namespace TQX {
namespace {

constexpr std::size_t kDigits = 32;
constexpr std::size_t kPlainLength = 36;  // 32 digits and 4 hyphens
constexpr bool isHyphenAt(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the 36 characters of the unbraced form into 16 bytes, most significant first.
bool parsePlain(const char* text, std::uint8_t (&bytes)[16]) {
    std::size_t digit = 0;
    for (std::size_t i = 0; i < kPlainLength; ++i) {
        if (isHyphenAt(i)) {
            if (text[i] != '-') {
                return false;
            }
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0) {
            return false;
        }
        // The first digit of a pair moves up as the second arrives: 6 then F gives 0x06, then
        // 0x6F. The bytes must start at zero.
        bytes[digit / 2] = static_cast<std::uint8_t>((bytes[digit / 2] << 4) | value);
        ++digit;
    }
    return digit == kDigits;
}

}  // namespace

int TQXGUIDBase::fromString(const char* text) {
    const std::size_t length = std::strlen(text);
    // Skipping the opening brace is enough, as parsePlain stops after 36 characters and never
    // reaches the closing one. The text must not be null.
    if (length == kPlainLength + 2 && text[0] == '{' && text[length - 1] == '}') {
        ++text;
    } else if (length != kPlainLength) {
        return TQX_E_FORMAT;
    }
    std::uint8_t bytes[16] = {};
    if (!parsePlain(text, bytes)) {
        return TQX_E_FORMAT;
    }
    // Shifts make the value independent of the machine's byte order: 6F 96 19 FF becomes
    // 0x6F9619FF.
    data1 = static_cast<std::uint32_t>(bytes[0]) << 24 |
            static_cast<std::uint32_t>(bytes[1]) << 16 | static_cast<std::uint32_t>(bytes[2]) << 8 |
            bytes[3];
    data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(data4, bytes + 8, sizeof(data4));
    return TQX_OK;
}

std::string TQXGUIDBase::toString() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "{00000000-0000-0000-0000-000000000000}";
    std::size_t pos = 1;
    auto put = [&](std::uint32_t value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            // pos counts the opening brace, hence the - 1. After eight digits pos is 9, index 8 is
            // a hyphen, and writing resumes at 10.
            if (isHyphenAt(pos - 1)) {
                ++pos;
            }
            text[pos++] = kHex[(value >> shift) & 0xF];
        }
    };
    put(data1, 8);
    put(data2, 4);
    put(data3, 4);
    for (std::uint8_t byte : data4) {
        put(byte, 2);
    }
    return text;
}

}  // namespace TQX
