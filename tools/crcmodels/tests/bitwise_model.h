// The obviously-right model the tests compare with: the test tree's
// bit-serial model of the parametrised form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "crc_model.h"
#include "crc_models.h"

namespace lumcrcmodels::testing {

inline uint32_t bitwiseCrc(const CrcModel& m, const uint8_t* data, size_t len) {
    const uint64_t belowTop = (uint64_t{1} << m.width) - 1;  // the catalogue's poly without its top term
    const lumtest::CrcParameters params{m.width, m.poly & belowTop, m.init, m.refin, m.refout, m.xorout};
    return static_cast<uint32_t>(lumtest::referenceCrc(params, data, len));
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
