// The scalar kernel's steps over runs of text that need no decoding one
// sequence at a time: how long a run of ASCII is, widening or narrowing it,
// and the UTF-8 length of a stretch of UTF-16 without surrogates.
// Sse2Runs has the same steps, sixteen bytes at a time; the
// sequence-at-a-time loops (sequence/) are written once over either, and
// every kernel's struct names the one it uses.
#pragma once

#include "Compiler.h"
#include "utf/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vdi::utf {

// What a short text of UTF-16 holds, as the runs' shortUnits sees it.
struct ShortUnits {
    bool ascii;     // every unit below U+0080
    bool zeroFree;  // no unit zero
};

// Sixteen bytes or eight code units at a time, in two words, then one word
// and one unit at a time where a run ends.
struct ScalarRuns {
    // How many of the n leading bytes or units are ASCII: a word holds eight
    // bytes or four units, and kHigh marks what is not ASCII in each.
    template <typename Unit>
    static std::size_t asciiLength(const Unit* p, std::size_t n) noexcept {
        constexpr std::size_t kWord = 8 / sizeof(Unit);
        constexpr std::uint64_t kHigh =
            sizeof(Unit) == 1 ? 0x8080808080808080u : 0xFF80FF80FF80FF80u;
        std::size_t i = 0;
        for (; i + 2 * kWord <= n; i += 2 * kWord) {
            std::uint64_t first;
            std::uint64_t second;
            std::memcpy(&first, p + i, 8);
            std::memcpy(&second, p + i + kWord, 8);
            if (((first | second) & kHigh) != 0) {
                break;
            }
        }
        for (; i + kWord <= n; i += kWord) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & kHigh) != 0) {
                break;
            }
        }
        while (i < n && p[i] < 0x80) {
            ++i;
        }
        return i;
    }

    // Whether a text is short enough to be copied inline
    // (paths::copiedInline) and all ASCII.
    template <typename Unit>
    static bool isShortAscii(const Unit* p, std::size_t n) noexcept {
        if (!paths::copiedInline(n)) {
            return false;
        }
        unsigned all = 0;
        for (std::size_t i = 0; i < n; ++i) {
            all |= p[i];
        }
        return all < 0x80;
    }

    // Whether a text is short as above and all ASCII without a zero unit, in one
    // pass: each unit less one is below 0x7F.
    static bool isShortAsciiWithoutZero(const char16_t* p, std::size_t n) noexcept {
        if (!paths::copiedInline(n)) {
            return false;
        }
        bool outside = false;
        for (std::size_t i = 0; i < n; ++i) {
            outside |= static_cast<unsigned>(p[i]) - 1u >= 0x7Fu;
        }
        return !outside;
    }

    // What a short text (paths::copiedInline) of UTF-16 holds, seen in one
    // pass: whether it is all ASCII, and whether none of its units is zero.
    static ShortUnits shortUnits(const char16_t* p, std::size_t n) noexcept {
        VDI_ASSERT(paths::copiedInline(n));
        unsigned all = 0;
        bool zero = false;
        for (std::size_t i = 0; i < n; ++i) {
            all |= p[i];
            zero |= p[i] == 0;
        }
        return {all < 0x80, !zero};
    }

    // Whether none of the n units is zero.
    static bool zeroFree(const char16_t* p, std::size_t n) noexcept {
        bool zero = false;
        for (std::size_t i = 0; i < n; ++i) {
            zero |= p[i] == 0;
        }
        return !zero;
    }

    // The place of the first zero of n bytes, or n.
    static std::size_t zeroAt(const unsigned char* p, std::size_t n) noexcept {
        const void* const zero = std::memchr(p, 0, n);
        return zero == nullptr
                   ? n
                   : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - p);
    }

    static void widenAscii(const unsigned char* p, std::size_t n, char16_t* out) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = p[i];
        }
    }

    static void narrowAscii(const char16_t* p, std::size_t n, unsigned char* out) noexcept {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<unsigned char>(p[i]);
        }
    }

    // Widens the leading ASCII bytes of the n at p, as many as `room` units
    // at out hold, and returns how many.
    static std::size_t widenAsciiRun(const unsigned char* p, std::size_t n, char16_t* out,
                                     std::size_t room) noexcept {
        const std::size_t ascii = asciiLength(p, n < room ? n : room);
        widenAscii(p, ascii, out);
        return ascii;
    }

    // Narrows the leading ASCII units of the n at p, as many as `room`
    // bytes at out hold, and returns how many.
    static std::size_t narrowAsciiRun(const char16_t* p, std::size_t n, unsigned char* out,
                                      std::size_t room) noexcept {
        const std::size_t ascii = asciiLength(p, n < room ? n : room);
        narrowAscii(p, ascii, out);
        return ascii;
    }

    // The UTF-8 length of the leading units that are no surrogates; `taken`
    // says how many units that was.
    static std::size_t bmpUtf8Length(const char16_t* p, std::size_t n,
                                     std::size_t& taken) noexcept {
        std::size_t bytes = 0;
        std::size_t i = 0;
        for (; i < n && (p[i] < 0xD800 || p[i] > 0xDFFF); ++i) {
            bytes += p[i] < 0x80 ? 1 : p[i] < 0x800 ? 2 : 3;
        }
        taken = i;
        return bytes;
    }
};

}  // namespace vdi::utf
