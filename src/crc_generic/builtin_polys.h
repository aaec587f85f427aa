// The records of the generic CRC's built-in polynomials, derived when the
// library is built and checked against their published values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "crc_generic/opt_poly.h"
#include "lumee9.h"

namespace lum {

// Read-only: the entry uses these and never reads a caller's record for these polynomials.
inline constexpr LumCRCOptPoly builtInOptPolys[6] = {
    makeOptPoly(0x11023),      // the library's CRC16
    makeOptPoly(0x11021),      // gCRC16 of 3GPP TS 38.212
    makeOptPoly(0x1864CFB),    // gCRC24A
    makeOptPoly(0x1800063),    // gCRC24B
    makeOptPoly(0x1B2B117),    // gCRC24C
    makeOptPoly(0x104C11DB7),  // CRC-32 of IEEE 802.3, here MSB-first
};

inline constexpr int kNotBuiltIn = -1;
inline constexpr int kCrc32Index = 5;
inline constexpr uint64_t kCrc32Poly = builtInOptPolys[kCrc32Index].poly;
static_assert(kCrc32Poly == 0x104C11DB7);

// The index of poly's record in builtInOptPolys, or kNotBuiltIn. A switch, not
// a scan: the compiler turns it into a few compares, and this lookup is on
// every call's road.
constexpr int builtInIndexOf(uint64_t poly) {
    switch (poly) {
        case 0x11023: return 0;
        case 0x11021: return 1;
        case 0x1864CFB: return 2;
        case 0x1800063: return 3;
        case 0x1B2B117: return 4;
        case 0x104C11DB7: return 5;
        default: return kNotBuiltIn;
    }
}

constexpr bool everyBuiltInIsFound() {
    for (size_t i = 0; i < std::size(builtInOptPolys); ++i) {
        if (builtInIndexOf(builtInOptPolys[i].poly) != static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(everyBuiltInIsFound());
static_assert(builtInIndexOf(0x18BB7) == kNotBuiltIn);

// The published values, as a check on the derivation.
constexpr bool recordStartsWith(const LumCRCOptPoly& r, uint64_t mu, uint32_t x64, uint32_t x96) {
    return r.mu == mu && r.powMod[0] == x64 && r.powMod[1] == x96;
}
constexpr bool powersAre(const LumCRCOptPoly& r, const uint32_t (&powers)[19]) {
    for (size_t i = 0; i < std::size(powers); ++i) {
        if (r.powMod[i] != powers[i]) return false;
    }
    return true;
}
static_assert(recordStartsWith(builtInOptPolys[0], 0x111323677, 0xE4790000, 0x954E0000));
static_assert(builtInOptPolys[1].mu == 0x111303471);
static_assert(powersAre(builtInOptPolys[1],
                        {0xAA510000, 0xEB230000, 0x10E20000, 0x45B40000, 0x8DDC0000, 0xB8E00000, 0xBD640000, 0x9FE50000,
                         0x78B30000, 0x84200000, 0x9C1A0000, 0x15B70000, 0x9E3A0000, 0xF4E70000, 0x43470000, 0xFA0D0000,
                         0x36FB0000, 0x20930000, 0x3F680000}));
static_assert(recordStartsWith(builtInOptPolys[2], 0x1F845FE24, 0xD9FE8C00, 0xFD7E0C00));
static_assert(builtInOptPolys[2].powMod[18] == 0x21342700);
static_assert(recordStartsWith(builtInOptPolys[3], 0x1FFFF83FF, 0x90042100, 0x09000200));
static_assert(recordStartsWith(builtInOptPolys[4], 0x1C52CDCAD, 0x74809300, 0x13979900));
static_assert(builtInOptPolys[5].mu == 0x104D101DF);
static_assert(powersAre(builtInOptPolys[5],
                        {0x490D678D, 0xF200AA66, 0x17D3315D, 0xCD8C54B5, 0xAB40B71E, 0xC053585D, 0x766F1B78, 0xD3504EC7,
                         0x57A84455, 0x5395A0EA, 0x54F2D5C7, 0x34E45A63, 0x8762C1F6, 0x6AC7E7D7, 0xFCD922AF, 0x022FFCA5,
                         0x9D9EE22F, 0x18516899, 0xA3DC8551}));

}  // namespace lum
