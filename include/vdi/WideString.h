// The wide text types at the library's boundary.
#pragma once

#include <atlstr.h>

#include <type_traits>
#include <vector>

// One UTF-16 code unit: wchar_t where it is 16 bits wide (Windows), char16_t elsewhere.
using WideChar = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;

// ATL's counted, zero-terminated string of UTF-16 code units.
using WideString = ATL::CStringT<WideChar, ATL::StrTraitATL<WideChar, ATL::ChTraitsCRT<WideChar>>>;

// UTF-16 code units that always end with one zero code unit.
using WideBuffer = std::vector<WideChar>;
