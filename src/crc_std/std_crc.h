// The four fixed CRCs: one parameter row each, constants derived by rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fold/compiled_polys.h"
#include "fold/fold_keys.h"
#include "gf2/bitwise_crc.h"
#include "gf2/gf2.h"

namespace lum {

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

// MSB-first, no initial value, no final XOR, no reflection. The folding
// constants are the engine's, compiled in for `poly` (fold::CompiledKeys).
struct StdCrc {
    uint32_t width;
    uint64_t poly;  // top term included
    LaneShifts lanes;
    SliceTables tables;
};

constexpr StdCrc makeStdCrc(uint64_t poly) {
    return {static_cast<uint32_t>(gf2::degree(poly)), poly, deriveLaneShifts(poly), deriveSliceTables(poly)};
}

inline constexpr StdCrc kCrc16 = makeStdCrc(fold::kPolyCrc16);
inline constexpr StdCrc kCrc24a = makeStdCrc(fold::kPolyCrc24a);
inline constexpr StdCrc kCrc24b = makeStdCrc(fold::kPolyCrc24b);
inline constexpr StdCrc kCrc24c = makeStdCrc(fold::kPolyCrc24c);

template <const StdCrc& crc>
using StdCrcKeys = fold::CompiledKeys<crc.poly>;

// The published constants, as a check on the rule: K128 and K192 move a
// block on by one, K96 and K64 reduce, mu is the Barrett constant.
template <const StdCrc& crc>
constexpr bool foldConstantsAre(uint64_t aligned, uint64_t k128, uint64_t k192, uint64_t k96, uint64_t k64,
                                uint64_t mu) {
    using Keys = StdCrcKeys<crc>;
    constexpr fold::KeyPair one = Keys::template advance<1>();
    constexpr auto reduce = Keys::reduce();
    return Keys::kAligned == aligned && one.low == k128 && one.high == k192 && reduce.k96 == k96 && reduce.k64 == k64 &&
           reduce.mu == mu && reduce.aligned == aligned && reduce.shift == 32 - crc.width;
}
static_assert(foldConstantsAre<kCrc16>(0x110230000, 0xB3650000, 0xEA080000, 0x954E0000, 0xE4790000, 0x111323677));
static_assert(foldConstantsAre<kCrc24a>(0x1864CFB00, 0x64E4D700, 0x2C8C9D00, 0xFD7E0C00, 0xD9FE8C00, 0x1F845FE24));
static_assert(foldConstantsAre<kCrc24b>(0x180006300, 0x80140500, 0x42000100, 0x09000200, 0x90042100, 0x1FFFF83FF));
static_assert(foldConstantsAre<kCrc24c>(0x1B2B11700, 0x6CCC8E00, 0x8CFA5500, 0x13979900, 0x74809300, 0x1C52CDCAD));
// Each row is a polynomial the kernels are built for, and its reduction
// constants are those of the generic CRC's record for it (x^64, x^96, mu).
template <const StdCrc& crc>
constexpr bool rowMatchesItsRecord() {
    constexpr LumCRCOptPoly record = fold::makeOptPoly(crc.poly);
    constexpr auto reduce = StdCrcKeys<crc>::reduce();
    return fold::isCompiledPoly(crc.poly) && record.powMod[0] == reduce.k64 && record.powMod[1] == reduce.k96 &&
           record.mu == reduce.mu;
}
static_assert(rowMatchesItsRecord<kCrc16>() && rowMatchesItsRecord<kCrc24a>() && rowMatchesItsRecord<kCrc24b>() &&
              rowMatchesItsRecord<kCrc24c>());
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
// The budget of read-only data per CRC.
static_assert(sizeof(SliceTables) <= 8 * 1024);

static_assert(kCrc16.width == 16 && kCrc24a.width == 24 && kCrc24b.width == 24 && kCrc24c.width == 24);

}  // namespace lum
