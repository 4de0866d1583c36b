// The layout callers depend on, checked at compile time on every build;
// the 32-bit Windows figures are the home platform's.
#include <vdi/Convert.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

namespace {

// Holds the sizes and member offsets of the wide text, identifiers and records in place at compile
// time, so a moved member stops the build. The one test that runs checks what a wide string's
// single pointer refers to.
static_assert(sizeof(WideChar) == 2, "one UTF-16 code unit per element");
static_assert(sizeof(WideString) == sizeof(void*), "the wide string is one pointer");
static_assert(sizeof(TQX::TQXGUID) == 16 && sizeof(TQX::TQXEID) == 16);
static_assert(std::is_empty_v<Convert>);
static_assert(offsetof(IWcfBridge::DesktopPool, guid) == 0);
static_assert(offsetof(IWcfBridge::VirtualEnvironmentInfo, guid) == 0);
static_assert(offsetof(IWcfBridge::VirtualEnvironmentInfo, eid) == sizeof(WideString));
static_assert(offsetof(IWcfBridge::VirtualizationHost, eid) == 0);

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(void*) == 4);
static_assert(std::is_same_v<WideChar, wchar_t>);
static_assert(offsetof(IWcfBridge::ManagedDesktop, eid) == 40);
#endif

TEST(Layout, WideStringPointsAtItsZeroTerminatedUnits) {
    // The zero in the middle shows that the length is kept and not found by scanning: it is 3, not
    // 1.
    const WideChar units[] = {'a', 0, 'b'};
    const WideString text(units, 3);
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_EQ(text.GetString()[3], WideChar{0});
    // Reads the string object itself as a pointer, which works because it is exactly one pointer
    // in size.
    const void* const* pointer = reinterpret_cast<const void* const*>(&text);
    EXPECT_EQ(*pointer, static_cast<const void*>(text.GetString()));
}

}  // namespace
