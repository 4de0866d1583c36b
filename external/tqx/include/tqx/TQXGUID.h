// The agent framework's 16-byte identifiers.
//
// TQXGUID and TQXEID share their text form through TQXGUIDBase: 8-4-4-4-12
// hexadecimal digits, optionally in braces, in either case. fromString returns
// TQX_OK when it parsed the text and TQX_E_FORMAT otherwise, leaving the value
// unchanged. toString writes the braced upper-case form. A default-constructed
// identifier is the nil value (all zero).
#pragma once

#include <tqx/TQXCoreExport.h>
#include <tqx/TQXFunctionalityCoreExport.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace TQX {

struct TQXGUIDBase {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    TQXCORE_API int fromString(const char* text);
    TQXCORE_API std::string toString() const;

    friend bool operator==(const TQXGUIDBase& a, const TQXGUIDBase& b) noexcept {
        return std::memcmp(&a, &b, sizeof(TQXGUIDBase)) == 0;
    }
    friend bool operator!=(const TQXGUIDBase& a, const TQXGUIDBase& b) noexcept {
        return !(a == b);
    }
};

struct TQXGUID : TQXGUIDBase {
    TQXFUNCTIONALITYCORE_API TQXGUID();
};

struct TQXEID : TQXGUIDBase {
    TQXFUNCTIONALITYCORE_API TQXEID();
};

static_assert(sizeof(TQXGUID) == 16 && sizeof(TQXEID) == 16);
static_assert(std::is_trivially_copyable_v<TQXGUID> && std::is_trivially_copyable_v<TQXEID>);
static_assert(std::is_trivially_destructible_v<TQXGUID> &&
              std::is_trivially_destructible_v<TQXEID>);

}  // namespace TQX
