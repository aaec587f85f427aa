// Residues modulo P = x^w + poly for any width w from 1 to 64, in either bit
// order: the arithmetic behind combining CRCs and the keys of every model.
#pragma once

#include <cstdint>

namespace lum::gf2 {

constexpr uint64_t lowBits(uint32_t width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

// The low width bits (1 to 64) of value in reverse order: the whole word
// reversed by swapping ever larger halves, then moved down. A CRC whose
// output order is not its input's does this at every call.
constexpr uint64_t reflect(uint64_t value, uint32_t width) {
    value = ((value >> 1) & 0x5555555555555555) | ((value & 0x5555555555555555) << 1);
    value = ((value >> 2) & 0x3333333333333333) | ((value & 0x3333333333333333) << 2);
    value = ((value >> 4) & 0x0F0F0F0F0F0F0F0F) | ((value & 0x0F0F0F0F0F0F0F0F) << 4);
    return __builtin_bswap64(value) >> (64 - width);
}
static_assert(reflect(0b0011, 4) == 0b1100 && reflect(0x1, 64) == 1ULL << 63 && reflect(0xF0F0, 4) == 0);

// A residue is held in w bits: bit k is the coefficient of x^k in the normal
// form, of x^(w-1-k) in the reflected one, so that a reflected CRC's register
// is used as it stands.
struct ResidueRing {
    uint32_t width;
    uint64_t poly;  // P without its top term, in the ring's bit order
    bool reflected;

    static constexpr ResidueRing of(uint32_t width, uint64_t poly, bool reflected) {
        return {width, reflected ? reflect(poly, width) : poly, reflected};
    }

    constexpr uint64_t one() const { return reflected ? uint64_t{1} << (width - 1) : 1; }

    constexpr uint64_t timesX(uint64_t a) const {
        if (reflected) return (a >> 1) ^ ((a & 1) ? poly : 0);
        const bool carry = (a >> (width - 1)) & 1;
        return ((a << 1) & lowBits(width)) ^ (carry ? poly : 0);
    }

    constexpr bool coefficient(uint64_t a, uint32_t k) const { return (a >> (reflected ? width - 1 - k : k)) & 1; }

    // a * b mod P, Horner's rule over a's coefficients from the top.
    constexpr uint64_t multiply(uint64_t a, uint64_t b) const {
        uint64_t product = 0;
        for (uint32_t k = width; k-- > 0;) {
            product = timesX(product);
            if (coefficient(a, k)) product ^= b;
        }
        return product;
    }

    // base^e mod P by squaring.
    constexpr uint64_t power(uint64_t base, uint64_t e) const {
        uint64_t result = one();
        for (; e != 0; e >>= 1) {
            if (e & 1) result = multiply(result, base);
            base = multiply(base, base);
        }
        return result;
    }

    // x^e mod P.
    constexpr uint64_t xPow(uint64_t e) const { return power(timesX(one()), e); }

    // x^(8 * bytes) mod P, for any byte count (8 * bytes may not fit in 64 bits).
    constexpr uint64_t xPowBytes(uint64_t bytes) const { return power(xPow(8), bytes); }
};

// The rule pinned on small cases: x^3 mod (x^3 + x + 1) = x + 1 in both orders.
static_assert(ResidueRing::of(3, 0b011, false).xPow(3) == 0b011);
static_assert(ResidueRing::of(3, 0b011, true).xPow(3) == 0b110);
static_assert(ResidueRing::of(64, 0x1B, false).xPow(64) == 0x1B);
static_assert(ResidueRing::of(16, 0x1021, false).xPowBytes(3) == ResidueRing::of(16, 0x1021, false).xPow(24));

}  // namespace lum::gf2
