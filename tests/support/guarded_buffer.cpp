// Guard pages on both sides of a read-write region; the data sits against one.
#include "guarded_buffer.h"

#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lumtest {
namespace {

// Page-granular memory: reserved inaccessible, opened up page by page.
#if defined(_WIN32)
size_t pageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}
// Commits the pages at once but without access, because VirtualProtect can only open pages that
// are already committed.
void* mapInaccessible(size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS); }
bool allowReadWrite(void* pages, size_t size) {
    DWORD previous = 0;
    return VirtualProtect(pages, size, PAGE_READWRITE, &previous) != 0;
}
// MEM_RELEASE frees the whole reservation and requires a size of 0.
void unmap(void* mapping, size_t /*size*/) { VirtualFree(mapping, 0, MEM_RELEASE); }
#else
size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
void* mapInaccessible(size_t size) {
    void* mapping = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapping == MAP_FAILED ? nullptr : mapping;
}
bool allowReadWrite(void* pages, size_t size) { return mprotect(pages, size, PROT_READ | PROT_WRITE) == 0; }
void unmap(void* mapping, size_t size) { munmap(mapping, size); }
#endif

}  // namespace

GuardedBuffer::GuardedBuffer(size_t size, Guard guard) : size_(size) {
    const size_t page = pageSize();
    // Rounds up to whole pages: with 4096-byte pages, size 5000 gives usable 8192 and a mapping of
    // 16384, one inaccessible page at each end.
    const size_t usable = (size + page - 1) / page * page;
    mappingSize_ = usable + 2 * page;
    mapping_ = static_cast<uint8_t*>(mapInaccessible(mappingSize_));
    if (mapping_ == nullptr) std::abort();
    // Size 0 leaves two inaccessible pages and nothing to open; data_ then points at the second,
    // so any access through it faults.
    if (usable != 0 && !allowReadWrite(mapping_ + page, usable)) std::abort();
    // For that size of 5000, AfterEnd starts the data at offset 7288, so its last byte touches the
    // guard page; the slack before it stays accessible.
    data_ = guard == Guard::AfterEnd ? mapping_ + page + usable - size : mapping_ + page;
}

GuardedBuffer::GuardedBuffer(const std::vector<uint8_t>& contents, Guard guard)
    : GuardedBuffer(contents.size(), guard) {
    // An empty vector's data() may be null, which memcpy must not be given.
    if (!contents.empty()) std::memcpy(data_, contents.data(), contents.size());
}

GuardedBuffer::~GuardedBuffer() { unmap(mapping_, mappingSize_); }

}  // namespace lumtest
