// The four fixed CRCs: one parameter row each, constants derived by rule.
#pragma once

#include <cstdint>

#include "fold/fold_keys.h"
#include "gf2/gf2.h"

namespace lum {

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

// MSB-first, no initial value, no final XOR, no reflection. The folding
// constants are the engine's, compiled in for `poly` (fold::CompiledKeys).
struct StdCrc {
    uint32_t width;
    uint64_t poly;  // top term included
    WordConstants word;
};

constexpr StdCrc makeStdCrc(uint64_t poly) {
    return {static_cast<uint32_t>(gf2::degree(poly)), poly, deriveWordConstants(poly)};
}

template <const StdCrc& crc>
using StdCrcKeys = fold::CompiledKeys<crc.poly>;

inline constexpr StdCrc kCrc16 = makeStdCrc(0x11023);
inline constexpr StdCrc kCrc24a = makeStdCrc(0x1864CFB);
inline constexpr StdCrc kCrc24b = makeStdCrc(0x1800063);
inline constexpr StdCrc kCrc24c = makeStdCrc(0x1B2B117);

// The published constants, as a check on the rule: K128 and K192 move a
// block on by one, K96 and K64 reduce, mu is the Barrett constant.
template <const StdCrc& crc>
constexpr bool foldConstantsAre(uint64_t aligned, uint64_t k128, uint64_t k192, uint64_t k96, uint64_t k64,
                                uint64_t mu) {
    using Keys = StdCrcKeys<crc>;
    constexpr fold::KeyPair one = Keys::template advance<1>();
    constexpr fold::ReduceConstants reduce = Keys::reduce();
    return Keys::kAligned == aligned && one.low == k128 && one.high == k192 && reduce.k96 == k96 && reduce.k64 == k64 &&
           reduce.mu == mu && reduce.aligned == aligned && reduce.shift == 32 - crc.width;
}
static_assert(foldConstantsAre<kCrc16>(0x110230000, 0xB3650000, 0xEA080000, 0x954E0000, 0xE4790000, 0x111323677));
static_assert(foldConstantsAre<kCrc24a>(0x1864CFB00, 0x64E4D700, 0x2C8C9D00, 0xFD7E0C00, 0xD9FE8C00, 0x1F845FE24));
static_assert(foldConstantsAre<kCrc24b>(0x180006300, 0x80140500, 0x42000100, 0x09000200, 0x90042100, 0x1FFFF83FF));
static_assert(foldConstantsAre<kCrc24c>(0x1B2B11700, 0x6CCC8E00, 0x8CFA5500, 0x13979900, 0x74809300, 0x1C52CDCAD));
// A byte 0x01 has the CRC x^n mod P, the low n bits of P; a byte 0xFF the sum
// of the first eight constants: the published one-byte values.
constexpr bool wordConstantsMatch(const StdCrc& crc, uint32_t crcOfByteFF) {
    uint32_t sum = 0;
    for (int i = 0; i < 8; ++i) sum ^= crc.word.timesXn[i];
    return crc.word.timesXn[0] == (crc.poly & ((1ULL << crc.width) - 1)) && sum == crcOfByteFF;
}
static_assert(wordConstantsMatch(kCrc16, 0x1F10) && wordConstantsMatch(kCrc24a, 0xDD8538) &&
              wordConstantsMatch(kCrc24b, 0x003E3E) && wordConstantsMatch(kCrc24c, 0x7AF4F4));

static_assert(kCrc16.width == 16 && kCrc24a.width == 24 && kCrc24b.width == 24 && kCrc24c.width == 24);

}  // namespace lum
