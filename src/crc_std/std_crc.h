// The four fixed CRCs: one parameter row each, folding constants derived by rule.
#pragma once

#include <cstdint>

#include "gf2/gf2.h"

namespace lum {

// Independent accumulators of the fold loop: each takes every kFoldLanes-th
// block, so that the multiplies of one pass do not wait on each other.
inline constexpr uint32_t kFoldLanes = 8;

// A 128-bit value moved on by m blocks of 16 bytes: the low half times
// x^(128m) mod P', the high half times x^(128m + 64) mod P'.
struct BlockAdvance {
    uint64_t low;
    uint64_t high;
};

constexpr BlockAdvance deriveBlockAdvance(uint64_t blocks, uint64_t aligned) {
    return {gf2::xPowMod(128 * blocks, aligned), gf2::xPowMod(128 * blocks + 64, aligned)};
}

// Constants of the carry-less path, all modulo the aligned polynomial P'.
struct FoldConstants {
    uint64_t k128;     // x^128 mod P': moves the low half of the accumulator 128 bits on
    uint64_t k192;     // x^192 mod P': moves the high half 128 bits on
    uint64_t k96;      // x^96 mod P': first step of the final reduction
    uint64_t k64;      // x^64 mod P': second step of the final reduction
    uint64_t mu;       // floor(x^64 / P'): Barrett constant, bit 32 set
    uint64_t aligned;  // P' = P * x^(32 - n)
    // advance[m] moves a lane on by m blocks: m = kFoldLanes is one pass of
    // the loop, m < kFoldLanes brings a lane level with the last one (m = 0
    // keeps it where it is, reduced modulo P').
    BlockAdvance advance[kFoldLanes + 1];
};

constexpr FoldConstants deriveFoldConstants(uint64_t poly) {
    const uint64_t aligned = gf2::alignedPoly(poly);
    FoldConstants f{gf2::xPowMod(128, aligned), gf2::xPowMod(192, aligned), gf2::xPowMod(96, aligned),
                    gf2::xPowMod(64, aligned),  gf2::barrettMu(aligned),    aligned, {}};
    for (uint32_t m = 0; m <= kFoldLanes; ++m) f.advance[m] = deriveBlockAdvance(m, aligned);
    return f;
}

// Constants of the portable path: timesXn[i] = x^(n + i) mod P, what bit i of
// a 32-bit word W contributes to W * x^n mod P.
struct WordConstants {
    uint32_t timesXn[32];
};

constexpr WordConstants deriveWordConstants(uint64_t poly) {
    WordConstants w{};
    const auto n = static_cast<uint64_t>(gf2::degree(poly));
    for (uint64_t i = 0; i < 32; ++i) w.timesXn[i] = static_cast<uint32_t>(gf2::xPowMod(n + i, poly));
    return w;
}

// MSB-first, no initial value, no final XOR, no reflection.
struct StdCrc {
    uint32_t width;
    uint64_t poly;  // top term included
    FoldConstants fold;
    WordConstants word;
};

constexpr StdCrc makeStdCrc(uint64_t poly) {
    return {static_cast<uint32_t>(gf2::degree(poly)), poly, deriveFoldConstants(poly), deriveWordConstants(poly)};
}

inline constexpr StdCrc kCrc16 = makeStdCrc(0x11023);
inline constexpr StdCrc kCrc24a = makeStdCrc(0x1864CFB);
inline constexpr StdCrc kCrc24b = makeStdCrc(0x1800063);
inline constexpr StdCrc kCrc24c = makeStdCrc(0x1B2B117);

// The published constants, as a check on the rule.
constexpr bool foldConstantsAre(const StdCrc& crc, uint64_t aligned, uint64_t k128, uint64_t k192,
                                uint64_t k96, uint64_t k64, uint64_t mu) {
    const FoldConstants& f = crc.fold;
    return f.aligned == aligned && f.k128 == k128 && f.k192 == k192 && f.k96 == k96 && f.k64 == k64 &&
           f.mu == mu;
}
static_assert(foldConstantsAre(kCrc16, 0x110230000, 0xB3650000, 0xEA080000, 0x954E0000, 0xE4790000, 0x111323677));
static_assert(foldConstantsAre(kCrc24a, 0x1864CFB00, 0x64E4D700, 0x2C8C9D00, 0xFD7E0C00, 0xD9FE8C00, 0x1F845FE24));
static_assert(foldConstantsAre(kCrc24b, 0x180006300, 0x80140500, 0x42000100, 0x09000200, 0x90042100, 0x1FFFF83FF));
static_assert(foldConstantsAre(kCrc24c, 0x1B2B11700, 0x6CCC8E00, 0x8CFA5500, 0x13979900, 0x74809300, 0x1C52CDCAD));
// A byte 0x01 has the CRC x^n mod P, the low n bits of P; a byte 0xFF the sum
// of the first eight constants: the published one-byte values.
constexpr bool wordConstantsMatch(const StdCrc& crc, uint32_t crcOfByteFF) {
    uint32_t sum = 0;
    for (int i = 0; i < 8; ++i) sum ^= crc.word.timesXn[i];
    return crc.word.timesXn[0] == (crc.poly & ((1ULL << crc.width) - 1)) && sum == crcOfByteFF;
}
static_assert(wordConstantsMatch(kCrc16, 0x1F10) && wordConstantsMatch(kCrc24a, 0xDD8538) &&
              wordConstantsMatch(kCrc24b, 0x003E3E) && wordConstantsMatch(kCrc24c, 0x7AF4F4));

// One block on is the fold step itself.
constexpr bool advanceByOneIsFoldStep(const StdCrc& crc) {
    return crc.fold.advance[1].low == crc.fold.k128 && crc.fold.advance[1].high == crc.fold.k192;
}
static_assert(advanceByOneIsFoldStep(kCrc16) && advanceByOneIsFoldStep(kCrc24a) && advanceByOneIsFoldStep(kCrc24b) &&
              advanceByOneIsFoldStep(kCrc24c));
static_assert(kCrc16.width == 16 && kCrc24a.width == 24 && kCrc24b.width == 24 && kCrc24c.width == 24);

}  // namespace lum
