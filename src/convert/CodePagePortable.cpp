// The seam with our own converter, for a caller that takes the code-page
// contract: where the platform has no UTF-8 code-page converter, and on
// Windows where the build chooses ours. The text conversions themselves
// take our converter's own paths (OwnConverterPaths.cpp).
#include "CodePage.h"

#include "utf/Utf.h"

#include <climits>
#include <cstddef>
#include <type_traits>

namespace vdi::detail {
namespace {

// Windows' unit, wchar_t, is 16 bits and unsigned, as char16_t is; the
// files that read it through char16_t are built without type-based alias
// analysis (src/CMakeLists.txt).
static_assert(sizeof(WideChar) == sizeof(char16_t) && std::is_unsigned_v<WideChar>,
              "a wide unit is a UTF-16 code unit");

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
    const auto* units = reinterpret_cast<const char16_t*>(src);
    const auto count = static_cast<std::size_t>(srcCount);
    if (dst == nullptr) {
        return toCount(utf::utf8Length(units, count));
    }
    return toCount(utf::utf16ToUtf8(units, count, dst, static_cast<std::size_t>(dstSize)));
}

int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept {
    if (!validArguments(src, srcCount, dst, dstSize)) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(srcCount);
    if (dst == nullptr) {
        return toCount(utf::utf16Length(src, count));
    }
    return toCount(utf::utf8ToUtf16(src, count, reinterpret_cast<char16_t*>(dst),
                                    static_cast<std::size_t>(dstSize)));
}

}  // namespace vdi::detail
