// Every allocation of every operation fails in turn: std::bad_alloc reaches
// the caller, nothing leaks, and no partial result is returned.
#include <vdi/Convert.h>

#include "support/FailingAllocator.h"
#include "support/Text.h"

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

}  // namespace
