// The shared message: random bytes, made once, never freed.
#include "throughput.h"

#include <random>

namespace lumbench {

const uint8_t* message() {
    static const uint8_t* const bytes = [] {
        const size_t size = static_cast<size_t>(kLengths.back());
        auto* data = new uint8_t[size];
        std::mt19937_64 rng(9);
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(rng());
        return data;
    }();
    return bytes;
}

}  // namespace lumbench
