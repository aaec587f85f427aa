// The library's fixed CRCs as the extension sees them: exports, polynomial, width.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "lumee9.h"

namespace lumpy {

using ByteCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);
using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);

struct FixedSpec {
    const char* name;
    uint64_t poly;  // top term included
    ByteCrcFn bytes;  // null: lumsCRC_8u, which has the polynomial built in
    const char* byteName;
    BitCrcFn bits;  // null: no bit-run export
    const char* bitName;

    uint32_t width() const { return static_cast<uint32_t>(std::bit_width(poly)) - 1; }
};

// crc16, crc24a, crc24b, crc24c, gcrc16 (3GPP's CRC16, 0x11021) and t10dif (CRC-16/T10-DIF, 0x18BB7).
extern const FixedSpec kFixedSpecs[6];

// The CRC of size bytes (0 for none), the pieces beyond the int32 length continued through
// lumsCRC_8u; returns the first failing status or lumStatusOk. Needs no GIL.
LumStatus fixedCrc(const FixedSpec& spec, const uint8_t* data, size_t size, uint32_t* crc);

}  // namespace lumpy
