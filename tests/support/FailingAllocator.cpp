/*
 * Replaces the global operator new and delete with versions over malloc and free that keep a
 * process-wide count of live blocks. A FailingAllocations object sets the shared atomics and
 * switches numbering on; allocate then numbers each request and throws for those in the failing
 * range. Its destructor switches this off again, while the live count runs on throughout. The
 * state is global, so two such objects must not overlap.
 */
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>

namespace vdi::test {
namespace {

std::atomic<long> live{0};
std::atomic<long> allocationsMade{0};
std::atomic<long> failingNumber{-1};
std::atomic<long> failingCount{1};
std::atomic<bool> counting{false};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        // A request that fails uses up a number too: with failingNumber 2 and failingCount 2,
        // requests 2 and 3 throw and request 4 goes on to malloc.
        const long number = allocationsMade.fetch_add(1, std::memory_order_relaxed);
        const long first = failingNumber.load(std::memory_order_relaxed);
        if (first >= 0 && number >= first &&
            number - first < failingCount.load(std::memory_order_relaxed)) {
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, which the check below would take for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void release(void* block) noexcept {
    if (block != nullptr) {
        live.fetch_sub(1, std::memory_order_relaxed);
        std::free(block);
    }
}

}  // namespace

long liveAllocations() noexcept {
    return live.load();
}

FailingAllocations::FailingAllocations(long failAtNumber, long more) noexcept {
    allocationsMade.store(0);
    failingNumber.store(failAtNumber);
    failingCount.store(more);
    // Switched on last, once the numbering is back at 0 and the range is set.
    counting.store(true);
}

FailingAllocations::~FailingAllocations() {
    counting.store(false);
    failingNumber.store(-1);
}

long FailingAllocations::made() const noexcept {
    return allocationsMade.load();
}

}  // namespace vdi::test

void* operator new(std::size_t size) {
    return vdi::test::allocate(size);
}
void* operator new[](std::size_t size) {
    return vdi::test::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return vdi::test::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    vdi::test::release(block);
}
void operator delete[](void* block) noexcept {
    vdi::test::release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    vdi::test::release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    vdi::test::release(block);
}
