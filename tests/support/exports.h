// The library's exports by family, for the tables of cases across the suites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "crc_model.h"
#include "lumee9.h"

namespace lumtest {

using ByteCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);

struct ByteExport {
    FixedCrc crc;
    ByteCrcFn fn;
};

inline const ByteExport kByteExports[] = {
    {kCrc16, lumsCRC16_8u},
    {kCrc24a, lumsCRC24a_8u},
    {kCrc24b, lumsCRC24b_8u},
    {kCrc24c, lumsCRC24c_8u},
};

using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);

struct BitExport {
    FixedCrc crc;
    BitCrcFn fn;
    size_t k() const { return crc.width / 8; }  // whole bytes of the CRC
};

inline const BitExport kBitExports[] = {
    {kCrc16, lumsCRC16_1u},
    {kCrc24a, lumsCRC24a_1u},
    {kCrc24b, lumsCRC24b_1u},
    {kCrc24c, lumsCRC24c_1u},
};

// The polynomials that lumsCRC_8u serves without a caller's record.
inline constexpr uint64_t kBuiltInPolys[] = {0x11023, 0x11021, 0x18BB7, 0x1864CFB, 0x1800063, 0x1B2B117, 0x104C11DB7};

// Failures name the export's CRC, not the bytes of its row.
inline void PrintTo(const ByteExport& e, std::ostream* os) { *os << e.crc.name; }
inline void PrintTo(const BitExport& e, std::ostream* os) { *os << e.crc.name; }

}  // namespace lumtest
