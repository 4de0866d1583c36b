// Every allocation of every operation fails in turn: std::bad_alloc reaches
// the caller, nothing leaks, and no partial result is returned.
#include <vdi/Browse.h>
#include <vdi/Convert.h>

#include "support/FailingAllocator.h"
#include "support/Text.h"
#include "utf/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vdi::test::sweepAllocationFailures;
using vdi::test::wide;

const auto nothingMore = [] {};

TEST(OutOfMemory, ToString) {
    const WideString text = wide(u"a text long enough to need the heap: \u00E9\U0001F600");
    std::string result = "untouched";
    const long allocations = sweepAllocationFailures([&] { result = Convert::toString(text); },
                                                     [&] { EXPECT_EQ(result, "untouched"); });
    EXPECT_EQ(allocations, 1) << "the result is the only allocation";
    EXPECT_EQ(result, Convert::toString(text));
}

// A zero unit inside the text. Where our own converter takes a text short
// enough to convert on the stack, its one allocation is the result; a
// longer one, and every text on the platform's converter, is converted into
// a measured room, then cut into a copy of the text in front of the zero.
TEST(OutOfMemory, ToStringCutAtAZeroUnit) {
    const struct {
        std::size_t after;
        long allocations;
        const char* why;
    } cases[] = {{200, VDI_TEST_PLATFORM_CONVERTER ? 2 : 1,
                  VDI_TEST_PLATFORM_CONVERTER ? "the converted room and the cut result"
                                              : "the result is the only allocation"},
                 {5000, 2, "the converted room and the cut result"}};
    for (const auto& c : cases) {
        std::u16string units(40, u'a');
        units.push_back(u'\0');
        units.append(c.after, u'\u4E2D');
        const WideString text = wide(units);
        std::string result = "untouched";
        const long allocations = sweepAllocationFailures([&] { result = Convert::toString(text); },
                                                         [&] { EXPECT_EQ(result, "untouched"); });
        EXPECT_EQ(allocations, c.allocations) << c.why;
        EXPECT_EQ(result, std::string(40, 'a'));
    }
}

// Long texts take the measured path: its one allocation, the result, fails
// as cleanly as the short path's.
TEST(OutOfMemory, LongTextsTakeOneAllocationToo) {
    const std::string utf8 = std::string(5000, 'a') + "\xC3\xA9";
    WideBuffer result(3, WideChar{'x'});
    EXPECT_EQ(sweepAllocationFailures([&] { result = Convert::toVector(utf8); },
                                      [&] { EXPECT_EQ(result.size(), 3u); }),
              1);
    const WideString text = wide(std::u16string(5000, u'\u00E9'));
    std::string narrow = "untouched";
    EXPECT_EQ(sweepAllocationFailures([&] { narrow = Convert::toString(text); },
                                      [&] { EXPECT_EQ(narrow, "untouched"); }),
              1);
}

// Long UTF-8 that the count finds ill-formed, which our own converter
// converts into room on the heap and copies into its result, or, longer
// than that room, converts into its result made with space for a unit a
// byte: without the room or the space it is measured and converted into a
// result at its exact size all the same; without that result too,
// bad_alloc reaches the caller, nothing kept.
TEST(OutOfMemory, LongIllFormedTextGoesOnWithoutItsRoom) {
    if (VDI_TEST_PLATFORM_CONVERTER) {
        GTEST_SKIP() << "the platform's converter measures every text: it takes no room";
    }
    for (const std::size_t length : {std::size_t{5000}, vdi::utf::paths::kHeapRoomBytes + 5000}) {
        const std::string utf8 = std::string(length, 'a') + "\x80" + std::string(100, 'b');
        const WideBuffer expected = Convert::toVector(utf8);
        ASSERT_EQ(expected.size(), utf8.size() + 1);
        EXPECT_EQ(expected[length], WideChar{0xFFFD});
        WideBuffer result;
        const long liveAtStart = vdi::test::liveAllocations();
        {
            vdi::test::FailingAllocations roomFails(0);
            EXPECT_NO_THROW(result = Convert::toVector(utf8)) << length;
            EXPECT_EQ(roomFails.made(), 2) << length << ": the room, then the measured result";
        }
        EXPECT_EQ(result, expected) << length;
        EXPECT_EQ(result.capacity(), result.size()) << length;
        EXPECT_EQ(vdi::test::liveAllocations(), liveAtStart + 1) << "only the result is left";
        const long liveBefore = vdi::test::liveAllocations();
        bool threw = false;
        {
            vdi::test::FailingAllocations bothFail(0, 2);
            try {
                result = Convert::toVector(utf8);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        EXPECT_TRUE(threw) << length;
        EXPECT_EQ(vdi::test::liveAllocations(), liveBefore) << length;
        EXPECT_EQ(result, expected) << length << ": no partial result";
    }
}

TEST(OutOfMemory, ToVector) {
    const std::string text = "a text that needs the heap \xC3\xA9";
    WideBuffer result(3, WideChar{'x'});
    const long allocations = sweepAllocationFailures([&] { result = Convert::toVector(text); },
                                                     [&] { EXPECT_EQ(result.size(), 3u); });
    EXPECT_EQ(allocations, 1) << "the result is the only allocation";
}

TEST(OutOfMemory, ShortTextNeedsNoHeapAtAll) {
    const WideString text = wide(u"short");
    EXPECT_EQ(sweepAllocationFailures([&] { (void)Convert::toString(text); }, nothingMore), 0);
}

// Identifier text that is long enough for the heap, so that the temporary
// UTF-8 string is an allocation of its own.
TEST(OutOfMemory, Identifiers) {
    IWcfBridge::ManagedDesktop desktop{};
    desktop.eid = wide(u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    const TQX::TQXEID eid = Convert::toEid(desktop);
    EXPECT_EQ(
        sweepAllocationFailures([&] { EXPECT_EQ(Convert::toEid(desktop), eid); }, nothingMore), 1);

    IWcfBridge::DesktopPool pool{};
    pool.guid = desktop.eid;
    const TQX::TQXGUID guid = Convert::toTQXGUID(pool);
    EXPECT_EQ(
        sweepAllocationFailures([&] { EXPECT_EQ(Convert::toTQXGUID(pool), guid); }, nothingMore),
        1);

    WideBuffer text(1, WideChar{'x'});
    const long allocations = sweepAllocationFailures([&] { text = Convert::toVector(guid); },
                                                     [&] { EXPECT_EQ(text.size(), 1u); });
    EXPECT_EQ(allocations, 2) << "the framework's text and the result";
    EXPECT_EQ(text.size(), 39u);
}

TEST(OutOfMemory, SortingCopy) {
    VDI::Browse::Sorting source;
    source.ascending = true;
    source.orderBy = "a sort key long enough to live on the heap";
    const long allocations = sweepAllocationFailures(
        [&] {
            const VDI::Browse::Sorting copy(source);
            EXPECT_EQ(copy.orderBy, source.orderBy);
        },
        nothingMore);
    EXPECT_EQ(allocations, 1);
}

// Assignment writes the flag before the text: when the text cannot be
// copied, the target holds the new flag and its old text.
TEST(OutOfMemory, SortingAssignmentKeepsTheNewFlag) {
    VDI::Browse::Sorting source;
    source.ascending = true;
    source.orderBy = "a sort key long enough to live on the heap";
    VDI::Browse::Sorting target;
    const long allocations = sweepAllocationFailures(
        [&] {
            target.ascending = false;
            target.orderBy = "old";
            target = source;
        },
        [&] {
            EXPECT_TRUE(target.ascending);
            EXPECT_EQ(target.orderBy, "old");
        });
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(target.orderBy, source.orderBy);
}

}  // namespace
