// How a model's register is held while it computes, and the one bit step that
// every path shares: MSB-first models keep it in the top bits of the word,
// reflected ones in the low bits, so that a byte always enters at one end.
#pragma once

#include <cstdint>

#include "lumcrc.h"

namespace lum::anycrc {

__extension__ typedef unsigned __int128 WideWord;  // CRC-82/DARC's register

constexpr uint32_t kWordBits = 64;
constexpr uint32_t kWideBits = 128;

// One message bit into the register: Reg is the computing word (64 bits, or
// 128 for a model wider than 64), stepPoly the polynomial in the same form.
template <class Reg>
constexpr Reg stepBit(Reg reg, Reg stepPoly, bool reflected, unsigned bit) {
    constexpr unsigned kTop = sizeof(Reg) * 8 - 1;
    if (reflected) {
        const bool feedback = ((reg ^ bit) & 1) != 0;
        return (reg >> 1) ^ (feedback ? stepPoly : 0);
    }
    const bool feedback = (((reg >> kTop) ^ bit) & 1) != 0;
    return static_cast<Reg>(reg << 1) ^ (feedback ? stepPoly : 0);
}

// One byte, its bits in the model's input order.
template <class Reg>
constexpr Reg stepByteBitwise(Reg reg, Reg stepPoly, bool reflected, uint8_t byte) {
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned bit = reflected ? (byte >> i) & 1 : (byte >> (7 - i)) & 1;
        reg = stepBit(reg, stepPoly, reflected, bit);
    }
    return reg;
}

// The low width bits of a 128-bit value in reverse order.
constexpr WideWord reflectWide(WideWord value, uint32_t width) {
    WideWord reversed = 0;
    for (uint32_t i = 0; i < width; ++i) reversed |= ((value >> i) & 1) << (width - 1 - i);
    return reversed;
}

inline WideWord wideOf(LumCrcValue v) { return (static_cast<WideWord>(v.high) << 64) | v.low; }
inline LumCrcValue valueOf(WideWord w) { return {static_cast<uint64_t>(w), static_cast<uint64_t>(w >> 64)}; }

}  // namespace lum::anycrc
