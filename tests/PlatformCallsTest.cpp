// How the Windows DLL calls the platform's converter: its imports of
// MultiByteToWideChar and WideCharToMultiByte are replaced, in the loaded
// DLL itself, by recorders that pass each call on; the conversions then
// show the code page, the flags and the default-character arguments.
#include <vdi/Convert.h>

#include "support/Text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One intercepted call, for either direction. Pointer arguments are kept only as null or not null,
// so an entry stays valid after the caller's buffers are gone.
struct Call {
    UINT codePage;
    DWORD flags;
    bool hasOutput;
    bool defaultChar;      // WideCharToMultiByte's lpDefaultChar
    bool usedDefaultChar;  // and lpUsedDefaultChar
};

// Shared by both recorders in call order, which lets the test tell a measuring pass from a
// converting one by its index.
std::vector<Call> recorded;
// SetUp fills these two with the addresses it displaced. The recorders forward through them, and
// TearDown writes them back.
decltype(&::MultiByteToWideChar) realToWide = nullptr;
decltype(&::WideCharToMultiByte) realToUtf8 = nullptr;

// The DLL calls this through its import slot, so the signature and WINAPI convention must match
// the real function exactly. MultiByteToWideChar has no default-character parameters, hence the
// two false values.
int WINAPI recordToWide(UINT codePage, DWORD flags, LPCCH src, int srcCount, LPWSTR dst,
                        int dstSize) {
    recorded.push_back({codePage, flags, dst != nullptr, false, false});
    return realToWide(codePage, flags, src, srcCount, dst, dstSize);
}

int WINAPI recordToUtf8(UINT codePage, DWORD flags, LPCWCH src, int srcCount, LPSTR dst,
                        int dstSize, LPCCH defaultChar, LPBOOL usedDefaultChar) {
    recorded.push_back(
        {codePage, flags, dst != nullptr, defaultChar != nullptr, usedDefaultChar != nullptr});
    return realToUtf8(codePage, flags, src, srcCount, dst, dstSize, defaultChar, usedDefaultChar);
}

// Points the module's import of `function` at `replacement`; the original
// address, or null where the module does not import it.
void* replaceImport(HMODULE module, const char* function, void* replacement) {
    // A module handle is the address where the image is mapped. The offsets in its headers are
    // relative to that address, so each one below is added to base.
    auto* const base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // There is one descriptor per imported DLL, and a zero Name ends the array. All are searched,
    // whichever DLL supplies the function.
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        // Two parallel arrays: this one still holds the import names after loading, while
        // FirstThunk holds the resolved addresses. They advance together, so a name found here
        // locates the slot to patch.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal carries no name, so its value must not be followed as an offset
            // to one.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
                continue;
            }
            // The slot may sit in a read-only page, where a plain write would fault. The first
            // call stores the old protection here and the second puts it back.
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE,
                           &protection);
            void* const original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<decltype(slots->u1.Function)>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection,
                           &protection);
            return original;
        }
    }
    return nullptr;
}

class PlatformCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // This finds a DLL that is already loaded and takes no reference, so there is nothing to
        // free.
        module_ = GetModuleHandleA("vdiinterop.dll");
        ASSERT_NE(module_, nullptr) << "vdiinterop.dll is not loaded";
        realToWide = reinterpret_cast<decltype(realToWide)>(
            replaceImport(module_, "MultiByteToWideChar", reinterpret_cast<void*>(&recordToWide)));
        realToUtf8 = reinterpret_cast<decltype(realToUtf8)>(
            replaceImport(module_, "WideCharToMultiByte", reinterpret_cast<void*>(&recordToUtf8)));
        ASSERT_NE(realToWide, nullptr) << "the DLL does not import MultiByteToWideChar";
        ASSERT_NE(realToUtf8, nullptr) << "the DLL does not import WideCharToMultiByte";
        recorded.clear();
    }
    void TearDown() override {
        // Patching leaves the import names untouched, so the same search finds the slot again.
        replaceImport(module_, "MultiByteToWideChar", reinterpret_cast<void*>(realToWide));
        replaceImport(module_, "WideCharToMultiByte", reinterpret_cast<void*>(realToUtf8));
    }

private:
    HMODULE module_ = nullptr;
};

// Code page 65001 and flags 0 on both passes, and no default character:
// the contract of a lenient UTF-8 conversion on every Windows version.
TEST_F(PlatformCalls, BothPassesAskForUtf8WithFlagsZeroAndNoDefaultCharacter) {
    EXPECT_EQ(Convert::toString(vdi::test::wide(u"h\u00E9!")), "h\xC3\xA9!");
    EXPECT_EQ(vdi::test::units(Convert::toVector("h\xC3\xA9!")), std::u16string(u"h\u00E9!\0", 4));
    // Two conversions of two passes each.
    ASSERT_EQ(recorded.size(), 4u);
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(recorded[i].codePage, 65001u) << "call " << i;
        EXPECT_EQ(recorded[i].flags, 0u) << "call " << i;
        EXPECT_FALSE(recorded[i].defaultChar) << "call " << i;
        EXPECT_FALSE(recorded[i].usedDefaultChar) << "call " << i;
        // Calls 0 and 2 pass a null output to measure; calls 1 and 3 pass a buffer.
        EXPECT_EQ(recorded[i].hasOutput, i % 2 == 1) << "call " << i << ": measure, then convert";
    }
}

}  // namespace
