// The library's exports by family, for the tables of cases across the suites.
#pragma once

#include <cstdint>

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

}  // namespace lumtest
