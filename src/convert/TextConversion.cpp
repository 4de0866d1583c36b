#include "TextConversion.h"

#include "CodePage.h"
#include "Compiler.h"

#include <vdi/Convert.h>

#include <algorithm>
#include <memory>
#include <new>

namespace vdi::detail {

// A function builds its result in the caller's place, not moved there: it
// returns one named result on every path, or a result built in its return
// statement.

namespace {

// Short ASCII text that the converter takes unit for unit: its units
// before the first zero, each copied as its byte.
std::string narrowedAscii(const WideChar* text, std::size_t units) {
    std::string result(units, '\0');
    narrowAscii(text, units, result.data());
    return result;
}

// Not inlined into the short path, whose callers then save no registers
// for it.
VDI_NOINLINE std::string convertedToUtf8(const WideChar* text, std::size_t length) {
    const int count = countWithTerminator(length);
    bool zeroFree = false;
    const int measured = count > 0 ? measureWideToUtf8(text, count, zeroFree) : 0;
    // The string serves as the zero-filled target: its n bytes take the
    // conversion, terminator included, so no temporary buffer is needed.
    std::string result(measured > 0 ? static_cast<std::size_t>(measured) : 0, '\0');
    if (measured <= 0) {
        return result;
    }
    // Where the measuring found no zero unit before the terminator and the
    // whole conversion was written, the one zero byte is the last.
    // erase to the end only sets the length, where pop_back is a call.
    if (wideToUtf8(text, count, result.data(), measured) == measured && zeroFree) {
        result.erase(static_cast<std::size_t>(measured) - 1);
        return result;
    }
    // The traits' search inlines to memchr, where std::string's own is a
    // call into the standard library.
    const char* const zero = std::char_traits<char>::find(result.data(), result.size(), '\0');
    if (zero == nullptr) {
        return result;
    }
    const auto firstZero = static_cast<std::size_t>(zero - result.data());
    if (firstZero + 1 == result.size()) {
        // The zero is the terminator's, the last byte.
        result.erase(firstZero);
    } else {
        // A zero code unit inside the text ends the result at its place. The
        // text after it was converted too; a copy of just the text keeps the
        // caller from holding that memory. (A move would keep the memory
        // where the copy is short enough to live inside the string object.)
        std::string(result.data(), firstZero).swap(result);
    }
    return result;
}

// ASCII text, and its terminator: each byte is its unit, widened as it is
// copied, with no zero-fill first.
WideBuffer widenedAscii(const char* text, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    return WideBuffer(bytes, bytes + length + 1);
}

// Converts text[0..count) into a result of `capacity` units, measured or
// exact where the text is well-formed.
WideBuffer convertedWithin(const char* text, int count, int capacity, bool exact) {
    WideBuffer result(capacity > 0 ? static_cast<std::size_t>(capacity) : 1);
    if (capacity <= 0) {
        return result;  // just the terminator
    }
    const int written = utf8ToWide(text, count, result.data(), capacity);
    if (!exact && written == 0) {
        // Ill-formed text that did not fit: measured, and converted again
        // into a result of that size.
        capacity = utf8ToWide(text, count, nullptr, 0);
        WideBuffer(capacity > 0 ? static_cast<std::size_t>(capacity) : 1).swap(result);
        if (capacity <= 0) {
            return result;
        }
        utf8ToWide(text, count, result.data(), capacity);
    }
    if (result.back() != WideChar{0}) {
        // Some platform converters take an unfinished sequence at the end of
        // the text together with the terminator that follows it. The result
        // still ends with exactly one zero: the caller reads it as a
        // zero-terminated string.
        WideBuffer terminated(result.size() + 1);
        std::copy(result.begin(), result.end(), terminated.begin());
        result.swap(terminated);
    }
    return result;
}

// The longest ill-formed text converted into room on the heap, two bytes a
// byte, where the room and the result together stay clear of what makes
// the heap give memory back to the system. glibc returns the top of its
// heap once more than M_TRIM_THRESHOLD (128 KiB to begin with) is free
// there: a room and a result of a longer text, freed one after the other,
// made it do so on every call, and the next call touched the pages afresh,
// ten times the conversion's own cost. Windows' heap maps blocks of more
// than about 508 KB afresh. Longer texts are measured, then converted into
// their result, which is one block as for well-formed text.
#if defined(__GLIBC__)
constexpr int kHeapRoomBytes = 32 << 10;
#else
constexpr int kHeapRoomBytes = 128 << 10;
#endif

// Text[0..count) that the capacity shows ill-formed: converted once, into
// room on the heap, and the result built from it at its exact size, where a
// measurement would be a second pass over the text. Measured first where
// the text is too long or the room is not to be had.
WideBuffer convertedIllFormed(const char* text, int count) {
    if (count <= kHeapRoomBytes && convertsInOnePass()) {
        const std::unique_ptr<WideChar[]> room(
            new (std::nothrow) WideChar[static_cast<std::size_t>(count) + kStoreRoom]);
        if (room) {
            const int written = utf8ToWideInOnePass(text, count, room.get());
            return WideBuffer(room.get(), room.get() + written);
        }
    }
    return convertedWithin(text, count, utf8ToWide(text, count, nullptr, 0), true);
}

// The capacity is found faster than the measurement, as the conversion
// validates anyway; it is the measurement for well-formed text, and says
// where the text is all ASCII or ill-formed.
VDI_NOINLINE WideBuffer convertedToWide(const char* text, std::size_t length) {
    const int count = countWithTerminator(length);
    CapacityKind kind = CapacityKind::exact;
    const int capacity = count > 0 ? capacityUtf8ToWide(text, count, kind) : 0;
    switch (kind) {
        case CapacityKind::ascii:
            return widenedAscii(text, length);
        case CapacityKind::illFormed:
            return convertedIllFormed(text, count);
        case CapacityKind::exact:
        case CapacityKind::ifWellFormed:
            break;
    }
    return convertedWithin(text, count, capacity, kind == CapacityKind::exact);
}

// Texts short enough for a buffer on the stack, where the converter offers
// the pass: converted once, straight into the buffer, and the result built
// from it at its exact size. Not inlined either: the short path keeps a
// frame without the buffer.
VDI_NOINLINE std::string convertedOnStack(const WideChar* text, std::size_t length) {
    char room[3 * kOnePassUnits + kStoreRoom];
    return std::string(room, static_cast<std::size_t>(wideToUtf8InOnePass(text, length, room)));
}

VDI_NOINLINE WideBuffer convertedOnStack(const char* text, std::size_t length) {
    WideChar room[kOnePassBytes + kStoreRoom];
    const int written = utf8ToWideInOnePass(text, static_cast<int>(length + 1), room);
    // The terminator's zero is the last unit written.
    return WideBuffer(room, room + written);
}

}  // namespace

std::string utf8FromWide(const WideChar* text, std::size_t length) {
    std::size_t beforeZero = 0;
    if (takesAsAscii(text, length, beforeZero)) {
        return narrowedAscii(text, beforeZero);
    }
    return length <= kOnePassUnits && convertsInOnePass() ? convertedOnStack(text, length)
                                                          : convertedToUtf8(text, length);
}

WideBuffer wideFromUtf8(const char* text, std::size_t length) {
    if (takesAsAscii(text, length)) {
        return widenedAscii(text, length);
    }
    return length < kOnePassBytes && convertsInOnePass() ? convertedOnStack(text, length)
                                                         : convertedToWide(text, length);
}

}  // namespace vdi::detail

std::string Convert::toString(const WideString& text) {
    return vdi::detail::utf8FromWide(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

WideBuffer Convert::toVector(const std::string& text) {
    return vdi::detail::wideFromUtf8(text.data(), text.size());
}
