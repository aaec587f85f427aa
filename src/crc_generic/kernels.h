// The generic CRC's kernel in a file of its own: the bitwise loop, which
// needs no record. Internal: only lumsCRC_8u calls it, after its checks, so
// it cannot fail. It stores the CRC in the low `width` bits and returns the
// status of the call, so that the entry can hand over to it with a jump.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumee9.h"

namespace lum {

// Bit by bit, no table: the path for a polynomial without a record, whose
// call returns lumStatusNoTableWarning. Out of line: short calls with a record
// gain 4-8 % (see docs/tuning.md#noinline).
[[gnu::noinline]] LumStatus ownCRCBitwise_8u(const uint8_t* src, int32_t len, uint64_t poly, uint32_t init,
                                             uint32_t* crcOut);

}  // namespace lum
