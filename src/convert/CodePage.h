// The seam between the platform converter's paths (PlatformConverterPaths.cpp)
// and a UTF-8 code-page converter: the platform's (CodePageWin32.cpp), or a
// test's double over our own converter.
//
// Each keeps the contract of the Windows converters called with CP_UTF8 and
// flags 0. Given no output (dst null, dstSize 0) they return the number of
// units that converting all srcCount input units takes; given an output they
// write that conversion and return the number of units written. They return
// 0 on failure: srcCount not positive, a result that would not fit in a
// signed 32-bit count, or an output too small for the result. Ill-formed
// input is converted leniently, never rejected.
#pragma once

#include <vdi/WideString.h>

namespace vdi::detail {

int wideToUtf8(const WideChar* src, int srcCount, char* dst, int dstSize) noexcept;
int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept;

}  // namespace vdi::detail
