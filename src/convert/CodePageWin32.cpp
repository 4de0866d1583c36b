// The seam on Windows: the platform's own converter.
#include "CodePage.h"

#include <windows.h>

namespace vdi::detail {

int wideToUtf8(const WideChar* src, int srcCount, char* dst, int dstSize) noexcept {
    return ::WideCharToMultiByte(CP_UTF8, 0, src, srcCount, dst, dstSize, nullptr, nullptr);
}

int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept {
    return ::MultiByteToWideChar(CP_UTF8, 0, src, srcCount, dst, dstSize);
}

}  // namespace vdi::detail
