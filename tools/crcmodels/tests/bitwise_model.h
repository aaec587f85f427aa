// The obviously-right model the tests compare with: the test tree's shift
// register, fed in the model's bit order, then reflected and XORed as the
// parameters read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "crc_model.h"
#include "crc_models.h"

namespace lumcrcmodels::testing {

inline uint32_t bitwiseCrc(const CrcModel& m, const uint8_t* data, size_t len) {
    const auto order = m.refin ? lumtest::BitOrder::LsbFirst : lumtest::BitOrder::MsbFirst;
    uint32_t crc = lumtest::modelCrc(lumtest::bitsOf(data, len, order), m.poly, m.init);
    if (m.refout) {
        uint32_t reflected = 0;
        for (uint32_t k = 0; k < m.width; ++k) reflected |= ((crc >> k) & 1) << (m.width - 1 - k);
        crc = reflected;
    }
    return crc ^ m.xorout;
}

inline std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> bytes(n);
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
