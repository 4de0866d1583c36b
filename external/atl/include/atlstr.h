// Stand-in for ATL's string class where ATL is not at hand.
//
// It has the template shape of ATL's CStringT and the part of its interface that
// this library and its callers use. Like the real class it holds a single pointer
// to zero-terminated code units, with the length kept in a header in front of
// them, so that records made of several strings keep ATL's layout.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace ATL {

template <typename BaseType>
class ChTraitsCRT {
public:
    using XCHAR = BaseType;

    static int SafeStringLen(const XCHAR* psz) noexcept {
        if (psz == nullptr) {
            return 0;
        }
        const XCHAR* end = psz;
        while (*end != 0) {
            ++end;
        }
        return static_cast<int>(end - psz);
    }
};

template <typename BaseType, class CharTraits>
class StrTraitATL : public CharTraits {};

template <typename BaseType, class StringTraits>
class CStringT {
public:
    using XCHAR = BaseType;
    using PCXSTR = const XCHAR*;

    CStringT() noexcept : m_pszData(emptyData()) {}

    CStringT(PCXSTR psz) : CStringT(psz, StringTraits::SafeStringLen(psz)) {}  // NOLINT

    // Takes nLength code units from pch; they may include zero code units.
    CStringT(const XCHAR* pch, int nLength) : CStringT() {
        if (nLength > 0) {
            m_pszData = allocate(pch, nLength);
        }
    }

    CStringT(const CStringT& other) : CStringT(other.m_pszData, other.GetLength()) {}

    CStringT& operator=(const CStringT& other) {
        if (this != &other) {
            CStringT copy(other);
            swap(copy);
        }
        return *this;
    }

    ~CStringT() { release(); }

    int GetLength() const noexcept { return header()->length; }
    PCXSTR GetString() const noexcept { return m_pszData; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }

    void swap(CStringT& other) noexcept {
        PCXSTR data = m_pszData;
        m_pszData = other.m_pszData;
        other.m_pszData = data;
    }

private:
    struct Header {
        int length;
    };
    // Header and code units share one allocation; the units start right behind
    // the header, which is at least as strictly aligned as a code unit.
    static_assert(alignof(Header) >= alignof(XCHAR));

    // The empty string shares the layout of an allocated one, so that the
    // header always stands right in front of the code units.
    struct Empty {
        Header header;
        XCHAR terminator;
    };
    static_assert(offsetof(Empty, terminator) == sizeof(Header));

    static PCXSTR emptyData() noexcept {
        static constexpr Empty empty{{0}, 0};
        return &empty.terminator;
    }

    static PCXSTR allocate(const XCHAR* pch, int nLength) {
        const std::size_t units = static_cast<std::size_t>(nLength) + 1;
        void* block = ::operator new(sizeof(Header) + units * sizeof(XCHAR));
        auto* head = static_cast<Header*>(block);
        head->length = nLength;
        auto* chars = reinterpret_cast<XCHAR*>(head + 1);
        std::memcpy(chars, pch, static_cast<std::size_t>(nLength) * sizeof(XCHAR));
        chars[nLength] = 0;
        return chars;
    }

    const Header* header() const noexcept { return reinterpret_cast<const Header*>(m_pszData) - 1; }

    void release() noexcept {
        if (m_pszData != emptyData()) {
            ::operator delete(const_cast<Header*>(header()));
        }
    }

    PCXSTR m_pszData;
};

// The wide string: UTF-16 code units. They are wchar_t where it is 16 bits
// wide, as on Windows; elsewhere this stand-in takes char16_t, so that the
// units stay UTF-16.
using WideUnit = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using CAtlStringW = CStringT<WideUnit, StrTraitATL<WideUnit, ChTraitsCRT<WideUnit>>>;

}  // namespace ATL

using CStringW = ATL::CAtlStringW;
