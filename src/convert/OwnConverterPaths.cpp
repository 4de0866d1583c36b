// The paths of a text through our own converter, as utf/Paths.h maps them:
// short ASCII copied inline, longer ASCII UTF-8 widened as it is copied,
// texts short enough converted in one pass into a buffer on the stack,
// longer UTF-8 counted for its capacity (where the count finds it
// ill-formed, converted into room on the heap or into a result with space
// for the longest conversion, or measured first), longer UTF-16 measured
// first. Every result is built at its exact size, but for long ill-formed
// UTF-8, whose space left over is at most a paths::kSpareShare part of it.
#include "Compiler.h"
#include "TextConversion.h"
#include "utf/Paths.h"
#include "utf/Utf.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>

namespace vdi::detail {
namespace {

namespace paths = utf::paths;

// The converter works on char16_t. Windows' unit, wchar_t, is 16 bits and
// unsigned there too, and the files that read it through char16_t are
// built without type-based alias analysis (src/CMakeLists.txt).
static_assert(sizeof(WideChar) == sizeof(char16_t) && std::is_unsigned_v<WideChar>,
              "a wide unit is a UTF-16 code unit");

const char16_t* units(const WideChar* p) noexcept {
    return reinterpret_cast<const char16_t*>(p);
}
char16_t* units(WideChar* p) noexcept {
    return reinterpret_cast<char16_t*>(p);
}

// Whether UTF-8 text is all ASCII and copied: short text inline, longer
// text as paths and English titles are, widened as it is copied, which
// costs less than a conversion into the stack and a copy; other text is
// told by its first byte beyond ASCII, where the scan stops.
bool copiedAsAscii(const char* text, std::size_t length) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (paths::copiedInline(length)) {
        return utf::BaselineRuns::isShortAscii(bytes, length);
    }
    return paths::copiedAsAscii(length) && utf::BaselineRuns::asciiLength(bytes, length) == length;
}

// ASCII UTF-16: its units before the first zero, each copied as its byte.
std::string narrowedAscii(const WideChar* text, std::size_t units) {
    std::string result(units, '\0');
    utf::BaselineRuns::narrowAscii(detail::units(text), units,
                                   reinterpret_cast<unsigned char*>(result.data()));
    return result;
}

// ASCII UTF-8, and its terminator: each byte is its unit, widened as it is
// copied, with no zero-fill first.
WideBuffer widenedAscii(const char* text, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    return WideBuffer(bytes, bytes + length + 1);
}

// The same for texts longer than those copied inline, whose copy's loop,
// of seven instructions, starts at a 64-byte line wherever the code around
// it moves: across one, 256 and 512-byte ASCII texts took 1.2 times as
// long, in the same instructions. Not inlined, so that its callers' code
// moves it no more; short texts keep the copy inline, where a call would
// cost them more.
VDI_LOOPS_AT_LINES VDI_NOINLINE WideBuffer widenedLongAscii(const char* text, std::size_t length) {
    return widenedAscii(text, length);
}

// The place of the first zero of out[0..n), or n: glibc's memchr is as
// wide as the CPU; msvcrt's takes a byte at a time, where the SSE2 step
// takes sixteen.
std::size_t zeroAt(const char* out, std::size_t n) noexcept {
#if defined(_WIN32)
    return utf::BaselineRuns::zeroAt(reinterpret_cast<const unsigned char*>(out), n);
#else
    const void* const zero = std::memchr(out, 0, n);
    return zero == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(zero) - out);
#endif
}

// UTF-16 of at most `longest` units (paths::onStackUtf16): converted once,
// without its terminator, into a buffer with space for the longest result,
// and the result built from the bytes before the first zero. A zero unit is
// the only one that becomes a zero byte, and a search of the result's
// bytes costs less than one of the units; where the text is known to have
// no zero unit, or the conversion found none, nothing is searched (at 128
// to 1024 bytes the search took a seventh of the call). Not inlined, so
// that the short path keeps a frame without the buffer. Small texts take a
// buffer of their own size (paths::kSmallText), under a page of stack
// where the longest take kilobytes.
template <std::size_t longest>
VDI_NOINLINE std::string utf8OnStack(const WideChar* text, std::size_t length, bool zeroFree) {
    VDI_ASSERT(length <= longest && paths::onStackUtf16(length));
    char room[3 * longest + paths::kStoreRoom];
    bool convertedNoZero = false;
    const std::size_t written =
        utf::utf16ToUtf8(units(text), length, room, 3 * length + paths::kStoreRoom,
                         utf::widestKernel(), convertedNoZero);
    return std::string(room, zeroFree || convertedNoZero ? written : zeroAt(room, written));
}

// UTF-8 of fewer than `bound` bytes (paths::onStackUtf8): converted once,
// with its terminator, into a buffer with space for the longest result, a
// unit a byte, and the result built from it. Not inlined either; small
// texts take a buffer of their own size here too.
template <std::size_t bound>
VDI_NOINLINE WideBuffer utf16OnStack(const char* text, std::size_t length) {
    VDI_ASSERT(length < bound && paths::onStackUtf8(length));
    WideChar room[bound + paths::kStoreRoom];
    const std::size_t count = length + 1;
    const std::size_t written =
        utf::utf8ToUtf16(text, count, units(room), count + paths::kStoreRoom, utf::widestKernel());
    // The terminator's zero is the last unit written.
    return WideBuffer(room, room + written);
}

// Longer UTF-16: measured, then converted with its terminator into the
// string as its zero-filled target, so that no buffer is needed. Where the
// measuring found no zero unit before the terminator and the whole
// conversion was written, the one zero byte is the last.
VDI_NOINLINE std::string measuredUtf8(const WideChar* text, std::size_t length) {
    const utf::Kernel kernel = utf::widestKernel();
    const std::size_t count = countWithTerminator(length) > 0 ? length + 1 : 0;
    bool zeroFree = false;
    const std::size_t measured = utf::utf8Length(units(text), count, kernel, zeroFree);
    std::string result(fitsCount(measured) ? measured : 0, '\0');
    if (!result.empty()) {
        const std::size_t written =
            utf::utf16ToUtf8(units(text), count, result.data(), measured, kernel);
        endAtFirstZero(result, zeroFree && written == measured);
    }
    return result;
}

// UTF-8 with its terminator, `count` bytes, converted into a result of
// `capacity` units: where the capacity is not exact and the text does not
// fit, as ill-formed text that balances its count may not, measured and
// converted again into a result of that size.
WideBuffer convertedInto(const char* text, std::size_t count, std::size_t capacity, bool exact,
                         utf::Kernel kernel) {
    WideBuffer result(capacity);
    const std::size_t written =
        utf::utf8ToUtf16(text, count, units(result.data()), capacity, kernel);
    if (!exact && written == 0) {
        const std::size_t measured = utf::utf16Length(text, count, kernel);
        WideBuffer(measured).swap(result);
        utf::utf8ToUtf16(text, count, units(result.data()), measured, kernel);
    }
    return result;
}

// UTF-8 that the count finds ill-formed, `count` bytes with its
// terminator, converted once where a measurement would be a second pass
// over the text at the speed of its faults. Text up to
// paths::kHeapRoomBytes goes into room on the heap for the longest result,
// and its result is built from it at its exact size. Longer text of about
// a unit a byte goes into its result, made with space for a unit a byte,
// and is cut to what was written. Other text, text whose samples mislead,
// and text whose room or space is not to be had, is measured first, then
// converted into its result.
WideBuffer illFormedUtf16(const char* text, std::size_t count, utf::Kernel kernel) {
    if (paths::intoHeapRoom(count - 1)) {
        const std::unique_ptr<WideChar[]> room(new (std::nothrow)
                                                   WideChar[count + paths::kStoreRoom]);
        if (room) {
            const std::size_t written =
                utf::utf8ToUtf16(text, count, units(room.get()), count + paths::kStoreRoom, kernel);
            // The room holds the longest result: the conversion never refuses.
            VDI_ASSERT(written != 0);
            return WideBuffer(room.get(), room.get() + written);
        }
    } else if (utf::aboutAUnitAByte(text, count, kernel)) {
        WideBuffer result;
        try {
            result.resize(count);
        } catch (const std::exception&) {  // bad_alloc, or length_error past max_size()
        }
        if (!result.empty()) {
            const std::size_t written =
                utf::utf8ToUtf16(text, count, units(result.data()), count, kernel);
            // A byte becomes at most a unit: the conversion never refuses.
            VDI_ASSERT(written != 0);
            if (paths::spareWithin(written, count)) {
                result.resize(written);
                return result;
            }
            // Its samples misled: the space is given back before the
            // result is measured and made at its size, as a result made
            // while the space was held and that space freed under it left
            // glibc more free at the top of its heap than it keeps.
            WideBuffer().swap(result);
        }
    }
    return convertedInto(text, count, utf::utf16Length(text, count, kernel), true, kernel);
}

// Longer UTF-8: counted for a capacity, found faster than the measurement,
// as the conversion validates anyway; it is the measurement for well-formed
// text, and says where the text is all ASCII or ill-formed.
VDI_NOINLINE WideBuffer countedUtf16(const char* text, std::size_t length) {
    if (countWithTerminator(length) == 0) {
        return WideBuffer(1);  // cannot be measured: just the terminator
    }
    const utf::Kernel kernel = utf::widestKernel();
    const std::size_t count = length + 1;
    const utf::Capacity capacity = utf::utf16Capacity(text, count, kernel);
    if (capacity.ascii) {
        return widenedLongAscii(text, length);
    }
    if (capacity.illFormed) {
        return illFormedUtf16(text, count, kernel);
    }
    return convertedInto(text, count, capacity.units, capacity.exact, kernel);
}

}  // namespace

std::string utf8FromWide(const WideChar* text, std::size_t length) {
    if (paths::shortText(length)) {
        // The daily identifiers and names, all ASCII without a zero unit, in
        // the cheapest scan; any other short text in one that tells both.
        if (utf::BaselineRuns::isShortAsciiWithoutZero(units(text), length)) {
            return narrowedAscii(text, length);
        }
        const utf::ShortUnits seen = utf::BaselineRuns::shortUnits(units(text), length);
        if (seen.ascii) {
            const std::size_t beforeZero =
                seen.zeroFree
                    ? length
                    : static_cast<std::size_t>(
                          std::char_traits<char16_t>::find(units(text), length, 0) - units(text));
            return narrowedAscii(text, beforeZero);
        }
        return utf8OnStack<paths::kSmallText - 1>(text, length, seen.zeroFree);
    }
    if (paths::smallText(length)) {
        return utf8OnStack<paths::kSmallText - 1>(text, length, false);
    }
    return paths::onStackUtf16(length) ? utf8OnStack<paths::kOnePassUnits>(text, length, false)
                                       : measuredUtf8(text, length);
}

WideBuffer wideFromUtf8(const char* text, std::size_t length) {
    if (copiedAsAscii(text, length)) {
        return paths::copiedInline(length) ? widenedAscii(text, length)
                                           : widenedLongAscii(text, length);
    }
    if (paths::smallText(length)) {
        return utf16OnStack<paths::kSmallText>(text, length);
    }
    return paths::onStackUtf8(length) ? utf16OnStack<paths::kOnePassBytes>(text, length)
                                      : countedUtf16(text, length);
}

}  // namespace vdi::detail
