// Reference CRC models for the tests.
#include "crc_model.h"

#include <random>

namespace lumtest {

std::vector<bool> bitsOf(const uint8_t* bytes, size_t count) {
    std::vector<bool> bits;
    bits.reserve(count * 8);
    for (size_t i = 0; i < count; ++i) {
        for (int bit = 7; bit >= 0; --bit) bits.push_back(((bytes[i] >> bit) & 1) != 0);
    }
    return bits;
}

// The width is the degree of poly: 0x11023 has its highest set bit at 16, so width becomes 16. The
// degree must be at least 1, since the feedback shift uses width - 1, and at most 32 to fit the
// result.
uint32_t modelCrc(const std::vector<bool>& bits, uint64_t poly, uint32_t init) {
    unsigned width = 0;
    while ((poly >> (width + 1)) != 0) ++width;
    const uint64_t mask = (1ULL << width) - 1;
    uint64_t reg = init & mask;
    for (const bool bit : bits) {
        // Each message bit meets the register's top bit, so no zero bits need appending: the lone
        // bit 1 from init 0 leaves 0x1023 for 0x11023.
        const bool feedback = (((reg >> (width - 1)) & 1) != 0) != bit;
        reg = (reg << 1) & mask;
        if (feedback) reg ^= poly & mask;
    }
    return static_cast<uint32_t>(reg);
}

std::vector<uint8_t> digits() { return {'1', '2', '3', '4', '5', '6', '7', '8', '9'}; }

std::vector<uint8_t> countingBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes everywhere.
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

}  // namespace lumtest
