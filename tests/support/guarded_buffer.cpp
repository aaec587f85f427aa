// Guard pages on both sides of a read-write region; the data sits against one.
#include "guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace lumtest {

GuardedBuffer::GuardedBuffer(size_t size, Guard guard) : size_(size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t usable = (size + page - 1) / page * page;
    mappingSize_ = usable + 2 * page;
    void* mapping = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) std::abort();
    mapping_ = static_cast<uint8_t*>(mapping);
    if (usable != 0 && mprotect(mapping_ + page, usable, PROT_READ | PROT_WRITE) != 0) std::abort();
    data_ = guard == Guard::AfterEnd ? mapping_ + page + usable - size : mapping_ + page;
}

GuardedBuffer::GuardedBuffer(const std::vector<uint8_t>& contents, Guard guard)
    : GuardedBuffer(contents.size(), guard) {
    if (!contents.empty()) std::memcpy(data_, contents.data(), contents.size());
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mappingSize_); }

}  // namespace lumtest
