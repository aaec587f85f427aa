// Shared by the fuzz targets: reading the fields of an input, and failing loudly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lumfuzz {

// An input read front to back: the fields that choose a call, then the
// message. Fields past the end read as zero, so every input is a call.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next sizeof(T) bytes, little-endian.
    template <typename T>
    T take() {
        uint8_t bytes[sizeof(T)] = {};
        const size_t count = size_ < sizeof(T) ? size_ : sizeof(T);
        if (count != 0) std::memcpy(bytes, data_, count);
        data_ += count;
        size_ -= count;
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // Everything not yet read, in an allocation of exactly its size, so that
    // the sanitizer reports a read past its end.
    std::vector<uint8_t> rest() { return std::vector<uint8_t>(data_, data_ + size_); }

private:
    const uint8_t* data_;
    size_t size_;
};

// A message's first byte, never null: an empty vector's data() may be.
inline const uint8_t* sourceOf(const std::vector<uint8_t>& message) {
    static const uint8_t nothing = 0;
    return message.empty() ? &nothing : message.data();
}

// A zero or negative length from a raw field: 0, INT32_MIN and everything between.
inline int32_t badLength(uint32_t raw) { return raw == 0 ? 0 : static_cast<int32_t>(raw | 0x80000000u); }

// A difference from the model: report it and stop, so libFuzzer saves the input.
inline void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace lumfuzz
