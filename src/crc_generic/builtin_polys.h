// The records of the generic CRC's built-in polynomials, derived from the
// engine's list of compiled polynomials when the library is built, and
// checked against their published values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "crc_generic/opt_poly.h"
#include "fold/compiled_polys.h"
#include "lumee9.h"

namespace lum {

// Every compiled polynomial has a built-in record but 0x18BB7, which the
// entry hands to a kernel of its own.
constexpr bool hasBuiltInRecord(uint64_t poly) { return fold::isCompiledPoly(poly) && poly != fold::kPolyT10Dif; }

inline constexpr auto kRecordPolys = [] {
    std::array<uint64_t, fold::kCompiledPolyCount - 1> polys{};
    size_t k = 0;
    for (const uint64_t poly : fold::kCompiledPolys) {
        if (hasBuiltInRecord(poly)) polys[k++] = poly;
    }
    return polys;
}();

// Read-only: the entry's kernels fold with these constants compiled in, and
// never read a caller's record for these polynomials.
inline constexpr auto builtInOptPolys = [] {
    std::array<LumCRCOptPoly, kRecordPolys.size()> records{};
    for (size_t i = 0; i < records.size(); ++i) records[i] = makeOptPoly(kRecordPolys[i]);
    return records;
}();
static_assert(builtInOptPolys.size() == 6 && builtInOptPolys.back().poly != 0, "six records, every one filled");

// Compile time only: the published values below name their records by polynomial.
consteval const LumCRCOptPoly& builtInRecordOf(uint64_t poly) {
    for (const LumCRCOptPoly& record : builtInOptPolys) {
        if (record.poly == poly) return record;
    }
    return builtInOptPolys[builtInOptPolys.size()];  // not a constant expression: no such record
}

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
static_assert(recordStartsWith(builtInRecordOf(fold::kPolyCrc16), 0x111323677, 0xE4790000, 0x954E0000));
static_assert(builtInRecordOf(fold::kPolyGCrc16).mu == 0x111303471);
static_assert(powersAre(builtInRecordOf(fold::kPolyGCrc16),
                        {0xAA510000, 0xEB230000, 0x10E20000, 0x45B40000, 0x8DDC0000, 0xB8E00000, 0xBD640000, 0x9FE50000,
                         0x78B30000, 0x84200000, 0x9C1A0000, 0x15B70000, 0x9E3A0000, 0xF4E70000, 0x43470000, 0xFA0D0000,
                         0x36FB0000, 0x20930000, 0x3F680000}));
static_assert(recordStartsWith(builtInRecordOf(fold::kPolyCrc24a), 0x1F845FE24, 0xD9FE8C00, 0xFD7E0C00));
static_assert(builtInRecordOf(fold::kPolyCrc24a).powMod[18] == 0x21342700);
static_assert(recordStartsWith(builtInRecordOf(fold::kPolyCrc24b), 0x1FFFF83FF, 0x90042100, 0x09000200));
static_assert(recordStartsWith(builtInRecordOf(fold::kPolyCrc24c), 0x1C52CDCAD, 0x74809300, 0x13979900));
static_assert(builtInRecordOf(fold::kPolyCrc32).mu == 0x104D101DF);
static_assert(powersAre(builtInRecordOf(fold::kPolyCrc32),
                        {0x490D678D, 0xF200AA66, 0x17D3315D, 0xCD8C54B5, 0xAB40B71E, 0xC053585D, 0x766F1B78, 0xD3504EC7,
                         0x57A84455, 0x5395A0EA, 0x54F2D5C7, 0x34E45A63, 0x8762C1F6, 0x6AC7E7D7, 0xFCD922AF, 0x022FFCA5,
                         0x9D9EE22F, 0x18516899, 0xA3DC8551}));

}  // namespace lum
