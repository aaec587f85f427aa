// A buffer placed flush against an inaccessible page, so that any read past
// its end (or before its start) faults instead of passing unnoticed. Pages
// are committed only when written: gigabytes that are only read cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumtest {

class GuardedBuffer {
public:
    enum class Guard { AfterEnd, BeforeStart };

    GuardedBuffer(size_t size, Guard guard);
    GuardedBuffer(const std::vector<uint8_t>& contents, Guard guard);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace lumtest
