// The polynomials whose folding constants are compiled into the kernels: the
// one list from which the fixed CRCs' rows, the generic CRC's built-in
// records and its dispatch, and every kernel file's instances are derived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gf2/instruction_set.h"

namespace lum::fold {

inline constexpr uint64_t kPolyT10Dif = 0x18BB7;     // T10 DIF, the built-in with a kernel of its own
inline constexpr uint64_t kPolyCrc32 = 0x104C11DB7;  // CRC-32 of IEEE 802.3, here MSB-first
inline constexpr uint64_t kPolyCrc16 = 0x11023;      // the library's CRC16
inline constexpr uint64_t kPolyGCrc16 = 0x11021;     // gCRC16 of 3GPP TS 38.212
inline constexpr uint64_t kPolyCrc24a = 0x1864CFB;   // gCRC24A
inline constexpr uint64_t kPolyCrc24b = 0x1800063;   // gCRC24B
inline constexpr uint64_t kPolyCrc24c = 0x1B2B117;   // gCRC24C

// In the order the generic entry tests them: the two most asked for first.
inline constexpr uint64_t kCompiledPolys[] = {kPolyT10Dif, kPolyCrc32,  kPolyCrc16, kPolyGCrc16,
                                              kPolyCrc24a, kPolyCrc24b, kPolyCrc24c};
inline constexpr size_t kCompiledPolyCount = std::size(kCompiledPolys);

}  // namespace lum::fold

namespace lum::fold::inline LUM_ISA {

constexpr bool isCompiledPoly(uint64_t poly) {
    for (const uint64_t compiled : kCompiledPolys) {
        if (compiled == poly) return true;
    }
    return false;
}

constexpr bool compiledPolysAreDistinct() {
    for (size_t i = 0; i < kCompiledPolyCount; ++i) {
        for (size_t j = i + 1; j < kCompiledPolyCount; ++j) {
            if (kCompiledPolys[i] == kCompiledPolys[j]) return false;
        }
    }
    return true;
}
static_assert(compiledPolysAreDistinct());

}  // namespace lum::fold::inline LUM_ISA
