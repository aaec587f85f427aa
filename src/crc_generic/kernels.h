// The generic CRC's three kernels: the table-driven walk (over a caller's
// record, or as an instance for each built-in record), the 0x18BB7 walk and
// the bitwise loop. Internal: only lumsCRC_8u calls them, after its checks,
// so they cannot fail. Each stores the CRC in the low `width` bits
// and returns the status of the call, so that the entry can hand over to it
// with a jump.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumee9.h"

namespace lum {

// The kernels that the entry does not inline are marked so: with the link-time
// optimiser free to pull them in, the entry would save registers on every call.

// Folds with the constants of a record made for a polynomial of this width;
// only a jump to the copy of the walk for that width.
LumStatus ownCRCOptPolyFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t width,
                               const LumCRCOptPoly* optPoly, uint32_t* crcOut);

// The same walk for a built-in polynomial (builtin_polys.h), its constants
// compiled in; no record is read at run time.
template <uint64_t kPoly>
LumStatus ownCRCBuiltInFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t* crcOut);

// Folds with the constants of 0x18BB7 compiled in; optPoly is not read.
LumStatus ownCRC18BB7Fold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t width,
                             const LumCRCOptPoly* optPoly, uint32_t* crcOut);

// Bit by bit, no table: the path for a polynomial without a record, whose
// call returns lumStatusNoTableWarning. Out of line: short calls with a record
// gain 4-8 % (see docs/tuning.md#noinline).
[[gnu::noinline]] LumStatus ownCRCBitwise_8u(const uint8_t* src, int32_t len, uint64_t poly, uint32_t init,
                                             uint32_t* crcOut);

}  // namespace lum
