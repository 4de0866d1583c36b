// The wide text types at the library's boundary.
#pragma once

#include <atlstr.h>

#include <vector>

// ATL's counted, zero-terminated string of UTF-16 code units: the type the
// bridge's records hold.
using WideString = CStringW;

// One UTF-16 code unit: wchar_t where it is 16 bits wide (Windows), char16_t elsewhere.
using WideChar = WideString::XCHAR;
static_assert(sizeof(WideChar) == 2, "a wide string holds UTF-16 code units");

// UTF-16 code units that always end with one zero code unit.
using WideBuffer = std::vector<WideChar>;

// A string literal of WideChar units, on every platform:
// `WideString name = VDI_WIDE("caf\u00E9");`. It is L"..." where WideChar is
// wchar_t (Windows) and u"..." elsewhere, so neither needs a cast.
#if defined(_WIN32)
#define VDI_WIDE(text) L##text
#else
#define VDI_WIDE(text) u##text
#endif
