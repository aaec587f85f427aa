// The generic CRC without a table: the bitwise definition, for any
// polynomial of width 8 to 32, started at the initial value.
#include "crc_generic/kernels.h"
#include "gf2/bitwise_crc.h"
#include "gf2/gf2.h"

namespace lum {

LumStatus ownCRCBitwise_8u(const uint8_t* src, int32_t len, uint64_t poly, uint32_t init, uint32_t* crcOut) {
    const uint32_t width = static_cast<uint32_t>(gf2::degree(poly));
    uint32_t remainder = init & (0xFFFFFFFFU >> (32 - width));  // bits at or above the width take no part
    const size_t n = static_cast<size_t>(len);
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        remainder = crcStepByte(crcStepByte(remainder, src[i], width, poly), src[i + 1], width, poly);
    }
    if (i < n) remainder = crcStepByte(remainder, src[i], width, poly);
    *crcOut = remainder;
    return lumStatusNoTableWarning;
}

}  // namespace lum
