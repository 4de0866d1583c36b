// The seam where the platform has no UTF-8 code-page converter: our own.
#include "CodePage.h"

#include "utf/Utf.h"

#include <climits>
#include <cstddef>
#include <type_traits>

namespace vdi::detail {
namespace {

static_assert(std::is_same_v<WideChar, char16_t>, "the portable converter works on char16_t");

bool validArguments(const void* src, int srcCount, const void* dst, int dstSize) noexcept {
    return src != nullptr && srcCount > 0 && dstSize >= 0 && (dst == nullptr) == (dstSize == 0);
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
        return toCount(utf::utf8Length(src, count));
    }
    return toCount(utf::utf16ToUtf8(src, count, dst, static_cast<std::size_t>(dstSize)));
}

int measureWideToUtf8(const WideChar* src, int srcCount, bool& zeroFree) noexcept {
    zeroFree = false;
    if (!validArguments(src, srcCount, nullptr, 0)) {
        return 0;
    }
    return toCount(utf::utf8Length(src, static_cast<std::size_t>(srcCount), zeroFree));
}

int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept {
    if (!validArguments(src, srcCount, dst, dstSize)) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(srcCount);
    if (dst == nullptr) {
        return toCount(utf::utf16Length(src, count));
    }
    return toCount(utf::utf8ToUtf16(src, count, dst, static_cast<std::size_t>(dstSize)));
}

}  // namespace vdi::detail
