/*
 * Maps whole pages for a test and makes the first and last of them inaccessible. The constructor
 * rounds the request up to full pages, adds two for the guards and keeps pointers to the usable
 * part; the destructor gives back the entire mapping, guards included.
 */
#include "GuardedPages.h"

#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vdi::test {
namespace {

std::size_t pageSize() noexcept {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardedPages::GuardedPages(std::size_t bytes) {
    const std::size_t page = pageSize();
    // With 4096-byte pages, 5000 bytes become 8192 inside and 16384 mapped. The slack is
    // accessible, so data must finish at end_ for a one-byte overrun to fault.
    const std::size_t inside = (bytes + page - 1) / page * page;
    mapped_ = inside + 2 * page;
#if defined(_WIN32)
    void* const mapping = VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    if (mapping == nullptr || !VirtualProtect(mapping, page, PAGE_NOACCESS, &old) ||
        !VirtualProtect(static_cast<unsigned char*>(mapping) + page + inside, page, PAGE_NOACCESS,
                        &old)) {
        throw std::bad_alloc();
    }
#else
    void* const mapping =
        mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED || mprotect(mapping, page, PROT_NONE) != 0 ||
        mprotect(static_cast<unsigned char*>(mapping) + page + inside, page, PROT_NONE) != 0) {
        throw std::bad_alloc();
    }
#endif
    mapping_ = static_cast<unsigned char*>(mapping);
    begin_ = mapping_ + page;
    end_ = begin_ + inside;
}

GuardedPages::~GuardedPages() {
#if defined(_WIN32)
    // MEM_RELEASE requires size 0 and the address VirtualAlloc returned, hence mapping_ rather
    // than begin_.
    VirtualFree(mapping_, 0, MEM_RELEASE);
#else
    munmap(mapping_, mapped_);
#endif
}

}  // namespace vdi::test
