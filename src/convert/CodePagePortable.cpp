// The seam with our own converter: where the platform has no UTF-8
// code-page converter, and on Windows where the build chooses it.
#include "CodePage.h"

#include "utf/Utf.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

namespace vdi::detail {
namespace {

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

bool validArguments(const void* src, int srcCount, const void* dst, int dstSize) noexcept {
    return src != nullptr && srcCount > 0 && dstSize >= 0 && (dst == nullptr) == (dstSize == 0);
}

// The longest UTF-8 text looked through for ASCII before it is converted.
constexpr std::size_t kAsciiCopyLimit = 512;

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

int toCount(std::size_t units) noexcept {
    return units <= static_cast<std::size_t>(INT_MAX) ? static_cast<int>(units) : 0;
}

}  // namespace

int wideToUtf8(const WideChar* src, int srcCount, char* dst, int dstSize) noexcept {
    if (!validArguments(src, srcCount, dst, dstSize)) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(srcCount);
    if (dst == nullptr) {
        return toCount(utf::utf8Length(units(src), count));
    }
    return toCount(utf::utf16ToUtf8(units(src), count, dst, static_cast<std::size_t>(dstSize)));
}

int measureWideToUtf8(const WideChar* src, int srcCount, bool& zeroFree) noexcept {
    zeroFree = false;
    if (!validArguments(src, srcCount, nullptr, 0)) {
        return 0;
    }
    return toCount(utf::utf8Length(units(src), static_cast<std::size_t>(srcCount), zeroFree));
}

int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept {
    if (!validArguments(src, srcCount, dst, dstSize)) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(srcCount);
    if (dst == nullptr) {
        return toCount(utf::utf16Length(src, count));
    }
    return toCount(utf::utf8ToUtf16(src, count, units(dst), static_cast<std::size_t>(dstSize)));
}

int capacityUtf8ToWide(const char* src, int srcCount, CapacityKind& kind) noexcept {
    kind = CapacityKind::exact;
    if (!validArguments(src, srcCount, nullptr, 0)) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(srcCount);
    // Short ASCII text, which the caller copies itself (takesAsAscii), does
    // not come here to be looked through once more.
    const utf::Capacity capacity = utf::utf16Capacity(src, count, utf::kernelFor(count));
    if (!capacity.exact && capacity.units > static_cast<std::size_t>(INT_MAX)) {
        // Too large for a count; the exact one may still fit.
        return toCount(utf::utf16Length(src, count));
    }
    kind = capacity.ascii       ? CapacityKind::ascii
           : capacity.illFormed ? CapacityKind::illFormed
           : capacity.exact     ? CapacityKind::exact
                                : CapacityKind::ifWellFormed;
    return toCount(capacity.units);
}

bool convertsInOnePass() noexcept {
    return true;
}

// The kernel takes the text whole.
int utf8ToWideInOnePass(const char* src, int srcCount, WideChar* out) noexcept {
    const auto count = static_cast<std::size_t>(srcCount);
    return toCount(
        utf::utf8ToUtf16(src, count, units(out), count + kStoreRoom, utf::kernelFor(count)));
}

int wideToUtf8InOnePass(const WideChar* src, std::size_t length, char* out) noexcept {
    if (length == 0) {
        return 0;
    }
    // The whole text, then its bytes before the first zero: a zero unit is
    // the only one that becomes a zero byte, and a search of the result's
    // bytes costs less than one of the units.
    const std::size_t written =
        utf::utf16ToUtf8(units(src), length, out, 3 * length + kStoreRoom, utf::kernelFor(length));
    return toCount(zeroAt(out, written));
}

bool takesAsAscii(const char* text, std::size_t length) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (length < utf::ScalarRuns::kShortText) {
        return utf::BaselineRuns::isShortAscii(bytes, length);
    }
    // Longer ASCII text, as paths and English titles are, widened as it is
    // copied costs less than a conversion into the stack and a copy; other
    // text is told by its first non-ASCII byte, where the scan stops.
    return length <= kAsciiCopyLimit && utf::BaselineRuns::asciiLength(bytes, length) == length;
}

bool takesAsAscii(const WideChar* text, std::size_t length, std::size_t& beforeZero) noexcept {
    const char16_t* const p = units(text);
    if (utf::BaselineRuns::isShortAsciiWithoutZero(p, length)) {
        beforeZero = length;
        return true;
    }
    if (!utf::BaselineRuns::isShortAscii(p, length)) {
        return false;
    }
    beforeZero = static_cast<std::size_t>(std::char_traits<char16_t>::find(p, length, 0) - p);
    return true;
}

void narrowAscii(const WideChar* text, std::size_t n, char* out) noexcept {
    utf::BaselineRuns::narrowAscii(units(text), n, reinterpret_cast<unsigned char*>(out));
}

}  // namespace vdi::detail
