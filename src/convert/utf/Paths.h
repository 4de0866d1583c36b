// Which path a text takes, by its direction, length and kind: every length
// at which the text conversions or a kernel change their way, each with the
// measurement that set it, the tests of length that the code makes, and
// pathOf, which names the path a text takes. The code asks these tests and
// nothing else; the tests of the library and the converter's map
// (README.md) take their lengths from here.
//
// Lengths are the text's bytes (UTF-8) or code units (UTF-16), without the
// terminator. The text conversions convert the terminator with UTF-8 text
// and cut UTF-16 text at its first zero unit, so a kernel sees `length + 1`
// bytes of UTF-8 and `length` units of UTF-16.
#pragma once

#include "utf/KernelList.h"

#include <cstddef>

namespace vdi::utf::paths {

// Texts of at most this many bytes or units are short: the daily
// identifiers and names. An all-ASCII one is measured or copied inline, in
// the caller, before any kernel is chosen (kInlineAscii), as its copy costs
// less than choosing a kernel (a 64-unit ASCII text 1.75 times as fast to
// UTF-8 as AVX-512's groups take it, 1.1 times to UTF-16).
inline constexpr std::size_t kShortText = 64;
inline constexpr std::size_t kInlineAscii = kShortText;
// Texts shorter than this, short or not, go in one pass into a buffer on
// the stack sized for the longest of them: under a page (on Windows, no
// probe of the stack), where the one-pass buffer of kOnePassBytes spans
// three and is probed page by page on every call.
inline constexpr std::size_t kSmallText = 512;
// All-ASCII UTF-8 up to this is widened as it is copied, as paths and
// English titles are: at 1 KB a kernel widens ASCII faster than the copy.
inline constexpr std::size_t kAsciiCopyBytes = 512;
// UTF-8 shorter than this, or UTF-16 of at most kOnePassUnits, is
// converted in one pass into a buffer on the stack with space for the
// longest result, and its result made from it
// at its exact size: one allocation, no measuring or counting pass.
inline constexpr std::size_t kOnePassBytes = 4096;
inline constexpr std::size_t kOnePassUnits = 2048;
// The units past the longest result that a one-pass buffer has, for a
// kernel's whole stores: more than any kernel's loop writes past its units.
inline constexpr std::size_t kStoreRoom = 256;
// UTF-8 that the count finds ill-formed is converted in one pass into room
// on the heap up to this, the room and the result then freed one after the
// other. glibc gives the top of its heap back once more than
// M_TRIM_THRESHOLD (128 KiB to begin with) is free there: a room and a
// result of a longer text made it do so on every call, and the next call
// touched the pages afresh, ten times the conversion's own cost. Windows'
// heap maps allocations of more than about 508 KB afresh.
#if defined(__GLIBC__)
inline constexpr std::size_t kHeapRoomBytes = std::size_t{32} << 10;
#else
inline constexpr std::size_t kHeapRoomBytes = std::size_t{128} << 10;
#endif
// Longer ill-formed UTF-8 is converted in one pass into its result, made
// with space for a unit a byte and cut to its units, where kSamples pieces
// of kSampleBytes spread over it leave at most one part in kSpareShare of
// that space over: a measuring pass over text with faults cost more than
// the conversion's faults (448 KB of French with a fault a KiB, 12 us of
// 55). Other text is measured first: a result of its size made while the
// larger space was held, the space then freed under it, made glibc give
// pages back on every call (186 KB of CJK, 1 ms a call against 18 us).
inline constexpr std::size_t kSamples = 4;
inline constexpr std::size_t kSampleBytes = 1024;
inline constexpr std::size_t kSpareShare = 8;
static_assert(kSamples * kSampleBytes < kHeapRoomBytes, "the samples lie within the text");

// The AVX2 kernel's paths for short texts. UTF-8 of up to a chunk (64
// bytes), as names and titles are, and one ASCII byte after it, as a
// text's terminator is, is validated and decoded in the registers of one
// chunk loaded with masks (16 to 64 bytes of non-Latin text 1.05 to 1.25
// times as fast as over a padded copy); with faults,
// below kAvx2BySequenceBytes it goes a sequence at a time, where the padded
// copy cost a 16-byte CJK, Hindi or emoji text more than the
// sequence-at-a-time loop. UTF-16 of up to sixteen units goes in one
// register (names of a few CJK, Devanagari or Cyrillic characters 1.2 to
// 1.6 times as fast as by the groups).
inline constexpr std::size_t kAvx2ShortBytes = 64;
inline constexpr std::size_t kAvx2BySequenceBytes = 24;
inline constexpr std::size_t kAvx2ShortUnits = 16;

// The AVX-512 kernel's path for short UTF-8: up to a chunk (64 bytes),
// and one ASCII byte after it, as a text's terminator is, converted from
// one chunk loaded with masks where it is well-formed, before any of the
// converting loops' setup (their constants, their saved registers, the
// padded tail's frame): a 16- to 64-byte call of non-Latin text 7% to 13%
// fewer instructions, the kernel itself 0.7 of its time.
inline constexpr std::size_t kAvx512ShortBytes = 64;
// Longer UTF-8 of up to two chunks and one byte more, as a text of 128
// bytes and its terminator is, goes through the kernel's masked chunks
// alone, without the converting loops' setup, and through the loops from
// its start where those do not take it all: 128-byte texts 6% to 13% fewer
// instructions, 0.89 to 1.0 of their time.
inline constexpr std::size_t kAvx512MaskedBytes = 128;

// The AVX-512 kernel's path for short UTF-16: up to eight groups of 32
// units, where the output has space for the groups' whole stores (the
// stack's one-pass buffer has), without the converting loop, whose checks
// of space and of the text ahead cost more than its steps of 64 units save
// for so few groups. A text of one group goes at the entry itself, before
// any loop is set up (a call of a name of one group 8% to 16% fewer
// instructions); longer ones are loaded at once and told apart as a whole,
// so that ASCII, text below U+0800 and text without surrogates take no
// branch a group (the kernel 0.45 to 0.85 of its time a group at a time
// for 64- to 192-byte texts of those kinds, a 128-byte call 0.85 to 0.89;
// from five groups, two at a time where they mix widths, 0.5 to 0.95 of
// the converting loop's time for English, Arabic, Cyrillic and CJK text of
// 129 to 256 units); text with surrogates then goes a group at a time,
// each on its own path.
inline constexpr std::size_t kAvx512ByGroupUnits = 256;

// Whether text of `length` bytes or units is short.
constexpr bool shortText(std::size_t length) noexcept {
    return length <= kShortText;
}
// Whether text of `length` bytes or units is small.
constexpr bool smallText(std::size_t length) noexcept {
    return length < kSmallText;
}
// Whether all-ASCII text of `length` units is copied inline.
constexpr bool copiedInline(std::size_t length) noexcept {
    return length <= kInlineAscii;
}
// Whether all-ASCII UTF-8 of `length` bytes is widened as it is copied.
constexpr bool copiedAsAscii(std::size_t length) noexcept {
    return length <= kAsciiCopyBytes;
}
// Whether text of `length` bytes or units is converted in one pass on the
// stack.
constexpr bool onStackUtf8(std::size_t length) noexcept {
    return length < kOnePassBytes;
}
constexpr bool onStackUtf16(std::size_t length) noexcept {
    return length <= kOnePassUnits;
}
// Whether UTF-8 of `length` bytes that the count finds ill-formed goes
// into room on the heap.
constexpr bool intoHeapRoom(std::size_t length) noexcept {
    return length + 1 <= kHeapRoomBytes;
}
// Whether space for `capacity` units holding `units` leaves at most a
// kSpareShare part of them over.
constexpr bool spareWithin(std::size_t units, std::size_t capacity) noexcept {
    return capacity - units <= units / kSpareShare;
}
// Whether AVX2 takes `count` bytes or units (what the kernel is given) in
// its short paths, and UTF-8 with faults a sequence at a time.
constexpr bool avx2ShortUtf8(std::size_t count) noexcept {
    return count <= kAvx2ShortBytes + 1;
}
constexpr bool avx2BySequence(std::size_t count) noexcept {
    return count < kAvx2BySequenceBytes;
}
constexpr bool avx2ShortUtf16(std::size_t count) noexcept {
    return count <= kAvx2ShortUnits;
}
// Whether AVX-512 takes `count` bytes of UTF-8 (what the kernel is given)
// in its short path.
constexpr bool avx512ShortUtf8(std::size_t count) noexcept {
    return count <= kAvx512ShortBytes + 1;
}
// Whether AVX-512 takes longer UTF-8 of `count` bytes through its masked
// chunks alone.
constexpr bool avx512MaskedUtf8(std::size_t count) noexcept {
    return count <= kAvx512MaskedBytes + 1;
}
// Whether AVX-512 takes `count` units of UTF-16 in registers, without its
// converting loop.
constexpr bool avx512ByGroup(std::size_t count) noexcept {
    return count <= kAvx512ByGroupUnits;
}

// The paths, from the cheapest.
enum class Path {
    copiedInline,   // all ASCII: copied in the caller, no kernel chosen
    copiedAscii,    // all-ASCII UTF-8: widened as it is copied
    registers,      // one pass on the stack, the text in the kernel's registers at once
    maskedChunks,   // one pass on the stack, through the kernel's chunks loaded with masks
    byGroup,        // one pass on the stack, a few groups of registers without a loop
    bySequence,     // one pass on the stack, a sequence at a time over the kernel's runs
    kernelLoops,    // one pass on the stack, through the kernel's loops
    counted,        // UTF-8 counted for its capacity, then converted into its result
    heapRoom,       // UTF-8 the count finds ill-formed: one pass into room on the heap
    intoLongest,    // longer such UTF-8: one pass into its result, with space for the longest
    measuredFirst,  // measured, then converted into its result
};

// What a text holds, as far as its path goes.
enum class Holds {
    ascii,
    wellFormed,  // beyond ASCII
    illFormed,   // UTF-8 whose faults the count sees, or UTF-16 with lone surrogates
};

// The path of UTF-8 text of `length` bytes on `kernel`, our own converter.
constexpr Path utf8ToUtf16Path(std::size_t length, Holds holds, Kernel kernel) noexcept {
    const bool vector = kernel == Kernel::avx2 || kernel == Kernel::avx512;
    if (holds == Holds::ascii && copiedInline(length)) {
        return Path::copiedInline;
    }
    if (holds == Holds::ascii && copiedAsAscii(length)) {
        return Path::copiedAscii;
    }
    if (onStackUtf8(length)) {
        if (kernel == Kernel::avx2 && avx2ShortUtf8(length + 1)) {
            if (holds != Holds::illFormed) {
                return Path::registers;
            }
            return avx2BySequence(length + 1) ? Path::bySequence : Path::kernelLoops;
        }
        if (kernel == Kernel::avx512 && avx512MaskedUtf8(length + 1) && holds != Holds::illFormed) {
            return avx512ShortUtf8(length + 1) ? Path::registers : Path::maskedChunks;
        }
        return vector ? Path::kernelLoops : Path::bySequence;
    }
    // Past the stack only the vector kernels count; the others measure.
    if (!vector) {
        return Path::measuredFirst;
    }
    switch (holds) {
        case Holds::ascii:
            return Path::copiedAscii;
        case Holds::illFormed:
            // Past the room, measured first where its samples show fewer
            // units a byte.
            return intoHeapRoom(length) ? Path::heapRoom : Path::intoLongest;
        case Holds::wellFormed:
            break;
    }
    return Path::counted;
}

// The path of UTF-16 text of `length` units on `kernel`, our own converter.
constexpr Path utf16ToUtf8Path(std::size_t length, Holds holds, Kernel kernel) noexcept {
    if (holds == Holds::ascii && copiedInline(length)) {
        return Path::copiedInline;
    }
    if (!onStackUtf16(length)) {
        return Path::measuredFirst;
    }
    if (kernel == Kernel::avx2 && avx2ShortUtf16(length)) {
        return Path::registers;
    }
    if (kernel == Kernel::avx512 && avx512ByGroup(length)) {
        return Path::byGroup;
    }
    return kernel == Kernel::avx2 || kernel == Kernel::avx512 ? Path::kernelLoops
                                                              : Path::bySequence;
}

}  // namespace vdi::utf::paths
