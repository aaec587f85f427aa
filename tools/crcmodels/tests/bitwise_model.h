// The obviously-right model the tests compare with: one bit at a time, as the parameters read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "crc_models.h"

namespace lumcrcmodels::testing {

// Computes a CRC one message bit at a time straight from the model's parameters, sharing no table,
// folding or reversal code with the library, and makes repeatable test data.
inline uint32_t bitwiseCrc(const CrcModel& m, const uint8_t* data, size_t len) {
    const uint64_t top = uint64_t{1} << (m.width - 1);
    // Held in 64 bits so that width 32 works: top << 1 is then 2^32, and the mask 0xFFFFFFFF.
    const uint64_t mask = (top << 1) - 1;
    uint64_t reg = m.init;
    for (size_t i = 0; i < len; ++i) {
        for (int k = 0; k < 8; ++k) {
            const int bit = m.refin ? k : 7 - k;
            const bool in = ((data[i] >> bit) & 1) != 0;
            const bool out = (reg & top) != 0;
            reg = (reg << 1) & mask;
            // The top term is masked off, because the shift has already dropped the bit it would
            // cancel.
            if (in != out) reg ^= m.poly & mask;
        }
    }
    uint32_t crc = static_cast<uint32_t>(reg);
    if (m.refout) {
        uint32_t reflected = 0;
        for (uint32_t k = 0; k < m.width; ++k) reflected |= ((crc >> k) & 1) << (m.width - 1 - k);
        crc = reflected;
    }
    return crc ^ m.xorout;
}

inline std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> bytes(n);
    // The + 1 gives seed 0 a nonzero state; a xorshift started at zero would stay at zero.
    uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    for (uint8_t& b : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

}  // namespace lumcrcmodels::testing
