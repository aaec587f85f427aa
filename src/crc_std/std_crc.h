// The four fixed CRCs: one parameter row each, folding constants derived by rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gf2/gf2.h"

namespace lum {

// The definition every path must match: one message byte into an n-bit
// remainder, entering its top eight bits, then eight shift-and-conditional-XOR
// steps with P (top term included).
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

// Tables of the portable path, slicing by kSliceBytes: slice[k][b] is what a
// byte b followed by k message bytes adds to the remainder, b * x^(8k + 32)
// mod P', the remainder kept aligned to the top of 32 bits as in the fold.
inline constexpr uint32_t kSliceBytes = 8;

struct SliceTables {
    uint32_t slice[kSliceBytes][256];
};

// Long messages are taken kPortableLanes segments of kLaneBytes at a time, one
// chain of steps per segment, so that the chains' lookups overlap. laneShift[d]
// = x^(8 * d * kLaneBytes - 32) mod P' moves a segment's remainder on past d
// segments: R * x^(8d kLaneBytes) = (R * laneShift[d]) * x^32 mod P'.
inline constexpr uint32_t kPortableLanes = 4;
inline constexpr uint32_t kLaneBytes = 128;

struct LaneShifts {
    uint32_t laneShift[kPortableLanes];  // [0] unused: the last segment stays where it is
};

constexpr LaneShifts deriveLaneShifts(uint64_t poly) {
    LaneShifts s{};
    for (uint32_t d = 1; d < kPortableLanes; ++d) {
        s.laneShift[d] = static_cast<uint32_t>(gf2::xPowMod(8 * d * kLaneBytes - 32, gf2::alignedPoly(poly)));
    }
    return s;
}

// The first row is one byte's step of the 32-bit register over P'; each row
// after it from the one before: one more byte is eight more shifts.
constexpr SliceTables deriveSliceTables(uint64_t poly) {
    SliceTables t{};
    for (uint32_t b = 0; b < 256; ++b) {
        t.slice[0][b] = crcStepByte(0, static_cast<uint8_t>(b), 32, gf2::alignedPoly(poly));
    }
    for (uint32_t k = 1; k < kSliceBytes; ++k) {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t before = t.slice[k - 1][b];
            t.slice[k][b] = (before << 8) ^ t.slice[0][before >> 24];
        }
    }
    return t;
}

// The carry-less reduction of one 64-bit word W: floor(W * floor(x^96 / P') / x^64)
// is the quotient of W * x^32 by P'.
struct ShortReduce {
    uint64_t muOf96;  // floor(x^96 / P') less its x^64 term
};

// The quotient's bits, top first, by long division; the x^64 term falls off the word.
constexpr ShortReduce deriveShortReduce(uint64_t poly) {
    const uint64_t aligned = gf2::alignedPoly(poly);
    uint64_t remainder = 1;  // x^0, becoming x^i mod P' as i runs to 96
    uint64_t quotient = 0;
    for (int i = 0; i < 96; ++i) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >> 32) {
            remainder ^= aligned;
            quotient |= 1;
        }
    }
    return {quotient};
}

// MSB-first, no initial value, no final XOR, no reflection.
struct StdCrc {
    uint32_t width;
    uint64_t poly;  // top term included
    FoldConstants fold;
    ShortReduce shortReduce;
    LaneShifts lanes;
    SliceTables tables;
};

constexpr StdCrc makeStdCrc(uint64_t poly) {
    return {static_cast<uint32_t>(gf2::degree(poly)),
            poly,
            deriveFoldConstants(poly),
            deriveShortReduce(poly),
            deriveLaneShifts(poly),
            deriveSliceTables(poly)};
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
// Every table entry against the bitwise definition: the CRC of the byte b
// followed by k zero bytes, aligned.
constexpr bool sliceTablesMatchBitwise(const StdCrc& crc) {
    for (uint32_t k = 0; k < kSliceBytes; ++k) {
        for (uint32_t b = 0; b < 256; ++b) {
            uint8_t message[kSliceBytes] = {static_cast<uint8_t>(b)};
            const uint32_t bitwise = crcBitwise(message, k + 1, crc.width, crc.poly);
            if (crc.tables.slice[k][b] != bitwise << (32 - crc.width)) return false;
        }
    }
    return true;
}
static_assert(sliceTablesMatchBitwise(kCrc16) && sliceTablesMatchBitwise(kCrc24a) && sliceTablesMatchBitwise(kCrc24b) &&
              sliceTablesMatchBitwise(kCrc24c));
// floor(x^96 / P') = floor(x^64 / P') * x^32 + (a quotient below x^32).
constexpr bool shortReduceExtendsMu(const StdCrc& crc) {
    return (crc.shortReduce.muOf96 >> 32) == (crc.fold.mu & 0xFFFFFFFF);
}
static_assert(shortReduceExtendsMu(kCrc16) && shortReduceExtendsMu(kCrc24a) && shortReduceExtendsMu(kCrc24b) &&
              shortReduceExtendsMu(kCrc24c));
// The budget of read-only data per CRC.
static_assert(sizeof(SliceTables) <= 8 * 1024);

// One block on is the fold step itself.
constexpr bool advanceByOneIsFoldStep(const StdCrc& crc) {
    return crc.fold.advance[1].low == crc.fold.k128 && crc.fold.advance[1].high == crc.fold.k192;
}
static_assert(advanceByOneIsFoldStep(kCrc16) && advanceByOneIsFoldStep(kCrc24a) && advanceByOneIsFoldStep(kCrc24b) &&
              advanceByOneIsFoldStep(kCrc24c));
static_assert(kCrc16.width == 16 && kCrc24a.width == 24 && kCrc24b.width == 24 && kCrc24c.width == 24);

}  // namespace lum
