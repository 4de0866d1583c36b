// The AVX2 kernel's tables for UTF-8 to UTF-16. Shuffles that decode a
// window of well-formed UTF-8, chosen by where the
// sequences in its first twelve bytes end. Three kinds cover every window:
//   twoByte:   six to eight sequences of one or two bytes into 16-bit lanes;
//   threeByte: four sequences of up to three bytes into 32-bit lanes;
//   fourByte:  three sequences of up to four bytes into 32-bit lanes, which
//              become one or two code units each.
// In every lane the sequence's last byte comes first, so that byte k of a
// lane holds the bits that belong 6k bits up; a lane's unused bytes are zero.
#pragma once

#include "utf/avx2/Avx2Packs.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vdi::utf::tables {

enum class WindowKind : std::uint8_t { twoByte, threeByte, fourByte };

struct Window {
    std::array<std::uint8_t, 16> gather;   // window bytes into lanes
    std::array<std::uint8_t, 16> compact;  // fourByte: lanes into code units
    WindowKind kind;
    std::uint8_t consumed;  // bytes decoded
    std::uint8_t units;     // code units written
};

// The rows of kWindows, by kind and the lengths of their sequences:
//   0..63     six sequences of one or two bytes: bit k of the row's offset
//             says sequence k has two bytes;
//   64..191   seven such sequences, likewise;
//   192..447  eight such sequences, likewise;
//   448..528  four sequences of one to three bytes: base-3 digit k of the
//             row's offset (least significant first) is sequence k's length
//             less one;
//   529..592  three sequences of one to four bytes: base-4 digit k likewise.
// kSteps maps each twelve-bit mask of sequence ends to its row.
inline constexpr std::uint8_t kZero = 0x80;                   // a shuffle index that yields zero
inline constexpr std::size_t kTwoByteBase[3] = {0, 64, 192};  // six, seven, eight sequences
inline constexpr std::size_t kThreeByteBase = 448;
inline constexpr std::size_t kFourByteBase = kThreeByteBase + 81;
inline constexpr std::size_t kWindowCount = kFourByteBase + 64;

// The window for `count` sequences of the given lengths.
constexpr Window makeWindow(WindowKind kind, const std::uint8_t* lengths, std::size_t count) {
    Window window{};
    for (auto& index : window.gather) {
        index = kZero;
    }
    for (auto& index : window.compact) {
        index = kZero;
    }
    window.kind = kind;
    const std::size_t laneBytes = kind == WindowKind::twoByte ? 2 : 4;
    std::size_t start = 0;
    std::size_t unit = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t last = start + lengths[k] - 1;
        for (std::size_t b = 0; b < lengths[k]; ++b) {
            window.gather[k * laneBytes + b] = static_cast<std::uint8_t>(last - b);
        }
        const std::size_t units = lengths[k] == 4 ? 2 : 1;
        for (std::size_t b = 0; b < 2 * units; ++b) {
            window.compact[2 * unit + b] = static_cast<std::uint8_t>(k * 4 + b);
        }
        unit += units;
        start += lengths[k];
    }
    window.consumed = static_cast<std::uint8_t>(start);
    window.units = static_cast<std::uint8_t>(kind == WindowKind::fourByte ? unit : count);
    return window;
}

// Every window, at the index that windowIndex gives it.
constexpr std::array<Window, kWindowCount> makeWindows() {
    std::array<Window, kWindowCount> windows{};
    std::uint8_t lengths[8] = {};
    for (std::size_t count = 6; count <= 8; ++count) {
        for (std::size_t bits = 0; bits < (std::size_t{1} << count); ++bits) {
            for (std::size_t k = 0; k < count; ++k) {
                lengths[k] = static_cast<std::uint8_t>(1 + (bits >> k & 1));
            }
            windows[kTwoByteBase[count - 6] + bits] =
                makeWindow(WindowKind::twoByte, lengths, count);
        }
    }
    for (std::size_t code = 0; code < 81; ++code) {
        for (std::size_t k = 0, rest = code; k < 4; ++k, rest /= 3) {
            lengths[k] = static_cast<std::uint8_t>(1 + rest % 3);
        }
        windows[kThreeByteBase + code] = makeWindow(WindowKind::threeByte, lengths, 4);
    }
    for (std::size_t code = 0; code < 64; ++code) {
        for (std::size_t k = 0, rest = code; k < 3; ++k, rest /= 4) {
            lengths[k] = static_cast<std::uint8_t>(1 + rest % 4);
        }
        windows[kFourByteBase + code] = makeWindow(WindowKind::fourByte, lengths, 3);
    }
    return windows;
}

// The window for a twelve-bit mask of where sequences end (bit i: byte i is
// the last of its sequence): the widest kind that its leading sequences fit.
constexpr std::uint16_t windowIndex(unsigned ends) {
    std::uint8_t lengths[12] = {};
    std::size_t count = 0;
    unsigned start = 0;
    for (unsigned i = 0; i < 12; ++i) {
        if ((ends >> i & 1) != 0) {
            lengths[count++] = static_cast<std::uint8_t>(i + 1 - start);
            start = i + 1;
        }
    }
    const auto leading = [&](unsigned longest, std::size_t most) {
        std::size_t n = 0;
        while (n < count && n < most && lengths[n] <= longest) {
            ++n;
        }
        return n;
    };
    if (const std::size_t n = leading(2, 8); n >= 6) {
        std::size_t bits = 0;
        for (std::size_t k = 0; k < n; ++k) {
            bits |= std::size_t{lengths[k] - 1u} << k;
        }
        return static_cast<std::uint16_t>(kTwoByteBase[n - 6] + bits);
    }
    if (leading(3, 4) == 4) {
        std::size_t code = 0;
        for (std::size_t k = 4; k-- > 0;) {
            code = code * 3 + (lengths[k] - 1u);
        }
        return static_cast<std::uint16_t>(kThreeByteBase + code);
    }
    if (leading(4, 3) == 3) {
        std::size_t code = 0;
        for (std::size_t k = 3; k-- > 0;) {
            code = code * 4 + (lengths[k] - 1u);
        }
        return static_cast<std::uint16_t>(kFourByteBase + code);
    }
    // Only a sequence longer than four bytes gets here, which well-formed
    // text never has; the window is never used.
    return static_cast<std::uint16_t>(kFourByteBase);
}

inline constexpr std::array<Window, kWindowCount> kWindows = makeWindows();

// A window's index with how far it moves the input and the output, which
// the next window waits for: one load instead of two in a row.
struct Step {
    std::uint16_t window;
    std::uint8_t consumed;
    std::uint8_t units;
};

constexpr std::array<Step, 4096> makeSteps() {
    std::array<Step, 4096> steps{};
    for (unsigned ends = 0; ends < 4096; ++ends) {
        const std::uint16_t index = windowIndex(ends);
        steps[ends] = {index, kWindows[index].consumed, kWindows[index].units};
    }
    return steps;
}

inline constexpr std::array<Step, 4096> kSteps = makeSteps();

// Eight 16-bit lanes, of which those whose key bit is set are kept.
inline constexpr Packs kUnitKeeps =
    makePacks(8, 2, [](std::size_t key, std::size_t lane) -> std::size_t {
        return (key >> lane & 1) != 0 ? 2 : 0;
    });

}  // namespace vdi::utf::tables
