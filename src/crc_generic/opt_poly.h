// The optimised-polynomial record: which powers of x it holds, and their
// derivation, the same at compile time (built-in records) and at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gf2/gf2.h"
#include "lumee9.h"

namespace lum {

// powMod[i] = x^(optPolyExponents[i]) mod P'. Besides x^64 and x^96 for the
// final reduction, the pairs (x^(128m - 32), x^(128m + 32)) move a 128-bit block
// on by m blocks: m = 1 to 8 for the kernels, m = 16 (2048 bits) for callers.
inline constexpr uint32_t optPolyExponents[19] = {64,  96,  160, 224, 288, 352, 416,  480,  544, 608,
                                                  672, 736, 800, 864, 928, 992, 1056, 2016, 2080};

// Where the pair that moves a block on by m blocks (m = 1 to 8) sits in powMod.
constexpr size_t advanceLowIndex(size_t m) { return 2 * m - 1; }
constexpr size_t advanceHighIndex(size_t m) { return 2 * m; }

constexpr bool exponentsFollowTheirRule() {
    for (size_t m = 1; m <= 8; ++m) {
        if (optPolyExponents[advanceLowIndex(m)] != 128 * m - 32) return false;
        if (optPolyExponents[advanceHighIndex(m)] != 128 * m + 32) return false;
    }
    return optPolyExponents[0] == 64 && optPolyExponents[17] == 2048 - 32 && optPolyExponents[18] == 2048 + 32;
}
static_assert(exponentsFollowTheirRule());
static_assert(std::size(LumCRCOptPoly{}.powMod) == std::size(optPolyExponents));
static_assert(alignof(LumCRCOptPoly) == 8 && sizeof(LumCRCOptPoly) == 96);

// A 32-bit power x^e mod P' goes into the upper half of its 64-bit operand: the
// extra x^32 makes x^(128m - 32) and x^(128m + 32) move the low and the high
// half of a block by 128m bits, and keeps every product below 2^127.
constexpr uint64_t operandOf(uint32_t power) { return static_cast<uint64_t>(power) << 32; }

// The operands that move a block on by m blocks of 128 bits (m = 1 to 8).
constexpr uint64_t advanceLowOperand(const LumCRCOptPoly& r, size_t m) {
    return operandOf(r.powMod[advanceLowIndex(m)]);
}
constexpr uint64_t advanceHighOperand(const LumCRCOptPoly& r, size_t m) {
    return operandOf(r.powMod[advanceHighIndex(m)]);
}

// The width n of a polynomial the generic CRC accepts (8, 16, 24 or 32), else
// 0, in one test: n - 8 must be 0, 8, 16 or 24, a number with no bits set but 3 and 4.
constexpr uint32_t acceptedCrcWidth(uint64_t poly) {
    const auto n = static_cast<uint32_t>(gf2::degree(poly));  // poly 0: all ones
    return ((n - 8) & ~24u) == 0 ? n : 0;
}

constexpr bool acceptsExactlyTheFourWidths() {
    if (acceptedCrcWidth(0) != 0) return false;
    for (int n = 0; n < 64; ++n) {
        const bool accepted = n == 8 || n == 16 || n == 24 || n == 32;
        if (acceptedCrcWidth(uint64_t{1} << n) != (accepted ? static_cast<uint32_t>(n) : 0)) return false;
    }
    return true;
}
static_assert(acceptsExactlyTheFourWidths());

// Fills poly, mu and the nineteen powers for a polynomial of an accepted
// width; the padding after powMod is never written.
constexpr void fillOptPoly(uint64_t poly, LumCRCOptPoly& record) {
    const uint64_t aligned = gf2::alignedPoly(poly);
    record.poly = poly;
    record.mu = gf2::barrettMu(aligned);
    for (size_t i = 0; i < std::size(optPolyExponents); ++i) {
        record.powMod[i] = static_cast<uint32_t>(gf2::xPowMod(optPolyExponents[i], aligned));
    }
}

// A whole record, zero padding, for the records compiled into the library.
constexpr LumCRCOptPoly makeOptPoly(uint64_t poly) {
    LumCRCOptPoly record{};
    fillOptPoly(poly, record);
    return record;
}

}  // namespace lum
