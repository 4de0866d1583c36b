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
