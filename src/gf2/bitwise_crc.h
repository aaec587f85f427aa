// The definition of an MSB-first CRC, one bit at a time: the reference that
// the fixed CRCs' portable path and the generic CRC's tableless kernel share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gf2/instruction_set.h"

namespace lum::inline LUM_ISA {

// One message byte into an n-bit remainder: the byte enters the top eight bits,
// then eight shift-and-conditional-XOR steps with P (top term included).
constexpr uint32_t crcStepByte(uint32_t remainder, uint8_t byte, uint32_t width, uint64_t poly) {
    const uint32_t top = 1U << (width - 1);
    remainder ^= static_cast<uint32_t>(byte) << (width - 8);
    for (int bit = 0; bit < 8; ++bit) {
        remainder = (remainder & top) ? (remainder << 1) ^ static_cast<uint32_t>(poly) : remainder << 1;
    }
    return remainder;
}

constexpr uint32_t crcBitwise(const uint8_t* src, size_t len, uint32_t width, uint64_t poly, uint32_t remainder = 0) {
    for (size_t i = 0; i < len; ++i) remainder = crcStepByte(remainder, src[i], width, poly);
    return remainder;
}

}  // namespace lum::inline LUM_ISA
