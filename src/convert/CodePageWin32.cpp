// The seam on Windows: the platform's own converter.
#include "CodePage.h"

#include <windows.h>

namespace vdi::detail {

int wideToUtf8(const WideChar* src, int srcCount, char* dst, int dstSize) noexcept {
    return ::WideCharToMultiByte(CP_UTF8, 0, src, srcCount, dst, dstSize, nullptr, nullptr);
}

int measureWideToUtf8(const WideChar* src, int srcCount, bool& zeroFree) noexcept {
    zeroFree = false;
    return wideToUtf8(src, srcCount, nullptr, 0);
}

int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept {
    return ::MultiByteToWideChar(CP_UTF8, 0, src, srcCount, dst, dstSize);
}

// The platform's converter has no cheaper count than its exact one.
int capacityUtf8ToWide(const char* src, int srcCount, CapacityKind& kind) noexcept {
    kind = CapacityKind::exact;
    return utf8ToWide(src, srcCount, nullptr, 0);
}

// The platform's converter offers no pass without a measurement first;
// the caller asks, and never calls the two after it.
bool convertsInOnePass() noexcept {
    return false;
}
int utf8ToWideInOnePass(const char*, int, WideChar*) noexcept {
    return 0;
}
int wideToUtf8InOnePass(const WideChar*, std::size_t, char*) noexcept {
    return 0;
}

// The platform's converter is called for every text.
bool takesAsAscii(const char*, std::size_t) noexcept {
    return false;
}
bool takesAsAscii(const WideChar*, std::size_t, std::size_t&) noexcept {
    return false;
}
void narrowAscii(const WideChar* text, std::size_t n, char* out) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<char>(text[i]);
    }
}

}  // namespace vdi::detail
