#include <gtest/gtest.h>

namespace vdi::test {

template <typename Operation, typename AfterFailure>
long sweepAllocationFailures(Operation operation, AfterFailure afterFailure) {
    for (long failAt = 0; failAt < 1000; ++failAt) {
        const long liveBefore = liveAllocations();
        bool failed = false;
        {
            FailingAllocations failing(failAt);
            try {
                operation();
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            if (!failed) {
                EXPECT_EQ(failing.made(), failAt) << "an allocation failed without bad_alloc";
                return failing.made();
            }
        }
        EXPECT_EQ(liveAllocations(), liveBefore) << "leak after failing allocation " << failAt;
        afterFailure();
    }
    ADD_FAILURE() << "the operation never ran through";
    return -1;
}

}  // namespace vdi::test
