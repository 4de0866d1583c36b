// The seam between the text conversions and the UTF-8 code-page converter.
//
// wideToUtf8 and utf8ToWide keep the contract of the Windows converters
// called with CP_UTF8 and flags 0. Given no output (dst null, dstSize 0)
// they return the number of units that converting all srcCount input units
// takes; given an output they write that conversion and return the number
// of units written. They return 0 on failure: srcCount not positive, a
// result that would not fit in a signed 32-bit count, or an output too
// small for the result. Ill-formed input is converted leniently, never
// rejected. The functions after them let a caller take the cheaper paths
// our own converter offers; the platform's converter offers none.
#pragma once

#include <vdi/WideString.h>

#include <cstddef>

namespace vdi::detail {

int wideToUtf8(const WideChar* src, int srcCount, char* dst, int dstSize) noexcept;
// Measures as wideToUtf8 does given no output, and says whether the
// converter found that no unit of src before its last is zero; false where
// it did not look, as the platform's converter does not.
int measureWideToUtf8(const WideChar* src, int srcCount, bool& zeroFree) noexcept;
int utf8ToWide(const char* src, int srcCount, WideChar* dst, int dstSize) noexcept;
// What a capacity to convert into is.
enum class CapacityKind {
    exact,         // what utf8ToWide gives given no output
    ifWellFormed,  // that for well-formed text; ill-formed text may not fit in
                   // it, when a conversion into it returns 0
    ascii,         // exact, and every byte ASCII: the caller may widen them
    illFormed,     // none: the text is ill-formed and not yet measured, and
                   // the caller measures it or converts it in one pass
                   // (utf8ToWideInOnePass) into room of its own
};
// A capacity to convert src into.
int capacityUtf8ToWide(const char* src, int srcCount, CapacityKind& kind) noexcept;

// A pass that our own converter offers, and the platform's does not: the
// conversion straight into a buffer of the caller's, with room for the
// longest result and kStoreRoom units past it for the converter's whole
// stores, so that no measuring comes first and the caller builds its result
// at its exact size from the buffer. The caller takes it for texts of up to
// kOnePassBytes of UTF-8 or kOnePassUnits of UTF-16, on its stack, and for
// longer UTF-8 that the capacity shows ill-formed. Each is called only where
// convertsInOnePass(), and returns the units written.
inline constexpr std::size_t kOnePassBytes = 4096;
inline constexpr std::size_t kOnePassUnits = 2048;
inline constexpr std::size_t kStoreRoom = 256;
// Whether the converter offers the pass; the caller asks before it makes
// room on its stack.
bool convertsInOnePass() noexcept;
// src[0..srcCount), text that is not short ASCII (takesAsAscii), into out,
// which has srcCount + kStoreRoom units (a byte becomes at most one).
int utf8ToWideInOnePass(const char* src, int srcCount, WideChar* out) noexcept;
// The UTF-8 form of the units of src[0..length) before its first zero unit
// (all of them where none is zero) at the start of out, which has
// 3 * length + kStoreRoom bytes: a unit takes at most three.
int wideToUtf8InOnePass(const WideChar* src, std::size_t length, char* out) noexcept;

// Whether the converter takes text[0..length) unit for unit, so that the
// caller may convert it by copying: our own does short ASCII text, as
// nearly every identifier and name is; the platform's is called for every
// text. The UTF-16 one also says how many units come before the first zero
// unit, where the converted text ends.
bool takesAsAscii(const char* text, std::size_t length) noexcept;
bool takesAsAscii(const WideChar* text, std::size_t length, std::size_t& beforeZero) noexcept;
// Copies n units of text that takesAsAscii takes, each as its byte.
void narrowAscii(const WideChar* text, std::size_t n, char* out) noexcept;

}  // namespace vdi::detail
