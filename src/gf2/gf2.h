// Compile-time GF(2) polynomial arithmetic: the rule behind every folding constant.
#pragma once

#include <cstdint>

#include "gf2/instruction_set.h"

namespace lum::gf2::inline LUM_ISA {

// Polynomials are integers whose bit k is the coefficient of x^k.

// Index of the top set bit; -1 for the zero polynomial. A builtin, not
// std::bit_width: a library template would be one function shared by every
// instruction set's code (instruction_set.h).
constexpr int degree(uint64_t p) { return p == 0 ? -1 : 63 - __builtin_clzll(p); }

// x^e mod p, for p of degree 1 to 63, by repeated multiplication by x.
constexpr uint64_t xPowMod(uint64_t e, uint64_t p) {
    const uint64_t top = 1ULL << degree(p);
    uint64_t r = 1;
    if (r & top) r ^= p;
    for (uint64_t i = 0; i < e; ++i) {
        r <<= 1;
        if (r & top) r ^= p;
    }
    return r;
}

// floor(x^e / p) by long division, one quotient bit per step; for e >= 64
// the quotient's low 64 bits (its higher terms fall off the word).
constexpr uint64_t xPowQuotient(unsigned e, uint64_t p) {
    const int d = degree(p);
    uint64_t remainder = 0;
    uint64_t quotient = 0;
    for (int bit = static_cast<int>(e); bit >= 0; --bit) {
        remainder = (remainder << 1) | (bit == static_cast<int>(e) ? 1 : 0);
        quotient <<= 1;
        if ((remainder >> d) & 1) {
            remainder ^= p;
            quotient |= 1;
        }
    }
    return quotient;
}

// floor(x^128 / P) less its x^64 term, for P = x^64 + low: the Barrett
// constant of a degree-64 modulus, by long division from x^128 = x^64 * x^64
// (x^64 itself is `low` modulo P).
constexpr uint64_t x128QuotientOfDegree64(uint64_t low) {
    uint64_t remainder = low;
    uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = remainder >> 63;
        remainder <<= 1;
        if (carry) {
            remainder ^= low;
            quotient |= uint64_t{1} << bit;
        }
    }
    return quotient;
}

// Carry-less product of two polynomials whose product fits in 64 bits.
constexpr uint64_t clmul64(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    for (int i = 0; i < 64; ++i) {
        if ((b >> i) & 1) product ^= a << i;
    }
    return product;
}

// P' = P * x^(32 - n): one degree-32 modulus serves every width n <= 32.
constexpr uint64_t alignedPoly(uint64_t poly) { return poly << (32 - degree(poly)); }

// The Barrett constant of an aligned polynomial: floor(x^64 / P'), bit 32 set.
constexpr uint64_t barrettMu(uint64_t aligned) { return xPowQuotient(64, aligned); }

}  // namespace lum::gf2::inline LUM_ISA
