// Memory with an inaccessible page on either side, so that a read or a
// write past either end of what a test places there faults at once, in any
// build, sanitized or not.
#pragma once

#include <cstddef>

namespace vdi::test {

class GuardedPages {
public:
    // Room for at least `bytes` bytes between the two guards.
    explicit GuardedPages(std::size_t bytes);
    ~GuardedPages();
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;

    // The first byte after the leading guard, and the byte after the last
    // one before the trailing guard.
    unsigned char* begin() const noexcept { return begin_; }
    unsigned char* end() const noexcept { return end_; }

private:
    unsigned char* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    unsigned char* begin_ = nullptr;
    unsigned char* end_ = nullptr;
};

}  // namespace vdi::test
