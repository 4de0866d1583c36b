// The last units of a text, which a vector kernel's loop leaves where its
// whole loads would cross the text's end or its whole stores the result's,
// converted in registers by the same loop rather than a sequence at a time.
//
// The units are copied to the stack and followed by `Shape::kPad` zero
// units, enough for the loop's loads to take every copied unit. A zero unit
// converts to one zero unit whatever comes before it (it continues no UTF-8
// sequence and pairs with no surrogate), and text before it converts as it
// would at the text's end, so the units that the zeros the loop took became
// are the result's last, and are dropped. The loop writes into the result
// itself where it has space for the widest stores past the copy's result,
// else into a buffer on the stack whose units are then copied.
#pragma once

#include "Compiler.h"

#include <cstddef>
#include <cstring>

namespace vdi::utf::tail {

// The shape of a UTF-8 to UTF-16 loop that takes a chunk with `pad` bytes
// from its start and goes on while `space` units of output are left: where
// it stops for output space, at most three bytes a unit of that space are
// left, a byte becoming at most one unit.
template <std::size_t pad, std::size_t space>
struct Utf8ToUtf16Shape {
    using In = unsigned char;
    using Out = char16_t;
    static constexpr std::size_t kPad = pad;
    static constexpr std::size_t kSpace = space;
    static constexpr std::size_t kGrowth = 1;
    static constexpr std::size_t kLongest = 3 * space;
};

// Converts [p, end), what the loop left, moving p to end; false where the
// result has no space for it, which more than Shape::kLongest units always
// mean. Shape describes the loop:
//   In, Out       the unit types it reads and writes;
//   kPad          the units it needs ahead of a unit to take it;
//   kSpace        the output space it needs to go on;
//   kGrowth       the most output units an input unit becomes;
//   kLongest      the most units it leaves where the result has space for
//                 their conversion.
// loop(p, end, out, outEnd) runs the loop, which returns where it stopped.
// Inlined into each kernel's entry, as the loop it takes is.
template <typename Shape, typename Loop>
VDI_ALWAYS_INLINE bool convertPadded(const typename Shape::In*& p, const typename Shape::In* end,
                                     typename Shape::Out*& out, typename Shape::Out* outEnd,
                                     Loop loop) noexcept {
    using In = typename Shape::In;
    using Out = typename Shape::Out;
    constexpr std::size_t kMost = Shape::kGrowth * (Shape::kLongest + Shape::kPad) + Shape::kSpace;
    constexpr std::size_t kPadBytes = Shape::kPad * sizeof(In);
    const auto rest = static_cast<std::size_t>(end - p);
    if (rest == 0) {
        return true;
    }
    if (rest > Shape::kLongest) {
        return false;
    }
    In copy[Shape::kLongest + Shape::kPad + 16 / sizeof(In)];
    std::memcpy(copy, p, rest * sizeof(In));
    // The zeros in stores of 16 bytes, each of a fixed size: a memset of
    // the exact length is a string instruction, slow to start.
    auto* const pad = reinterpret_cast<unsigned char*>(copy + rest);
    for (std::size_t i = 0; i < kPadBytes; i += 16) {
        std::memset(pad + i, 0, 16);
    }
    const In* const copyEnd = copy + rest;
    const auto into = [&](Out* first, Out* last) noexcept {
        const In* q = copy;
        Out* o = first;
        loop(q, copyEnd + Shape::kPad, o, last);
        // q is past every copied unit; each zero before it became one unit.
        return static_cast<std::size_t>(o - first) - static_cast<std::size_t>(q - copyEnd);
    };
    const auto space = static_cast<std::size_t>(outEnd - out);
    if (space >= Shape::kGrowth * (rest + Shape::kPad) + Shape::kSpace) {
        out += into(out, outEnd);
    } else {
        Out buffer[kMost];
        const std::size_t n = into(buffer, buffer + kMost);
        if (n > space) {
            return false;
        }
        std::memcpy(out, buffer, n * sizeof(Out));
        out += n;
    }
    p = end;
    return true;
}

}  // namespace vdi::utf::tail
