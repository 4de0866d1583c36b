// A global allocator for tests that counts allocations and can be told to
// fail one of them with std::bad_alloc. Link it into a test executable to
// replace the global operator new and delete there.
#pragma once

#include <cstddef>
#include <new>

namespace vdi::test {

// Allocations made and not yet released, in the whole process.
long liveAllocations() noexcept;

// While it lives, counts the allocations made and fails the one numbered
// `failAt` (counted from 0) and the `more - 1` after it; a negative
// `failAt` fails none.
class FailingAllocations {
public:
    explicit FailingAllocations(long failAt, long more = 1) noexcept;
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    long made() const noexcept;
};

// Runs `operation` with its first, second, ... allocation failing, until it
// runs through. Each failure must reach the caller as std::bad_alloc and
// release everything allocated until then; `afterFailure` may check more.
// Returns how many allocations the operation makes when nothing fails.
template <typename Operation, typename AfterFailure>
long sweepAllocationFailures(Operation operation, AfterFailure afterFailure);

}  // namespace vdi::test

#include "FailingAllocator.inl"
