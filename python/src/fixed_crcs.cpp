// The fixed CRCs over any number of bytes, the empty message included.
#include "fixed_crcs.h"

#include <algorithm>

#include "py_support.h"

namespace lumpy {

const FixedSpec kFixedSpecs[6] = {
    {"crc16", 0x11023, lumsCRC16_8u, "lumsCRC16_8u", lumsCRC16_1u, "lumsCRC16_1u"},
    {"crc24a", 0x1864CFB, lumsCRC24a_8u, "lumsCRC24a_8u", lumsCRC24a_1u, "lumsCRC24a_1u"},
    {"crc24b", 0x1800063, lumsCRC24b_8u, "lumsCRC24b_8u", lumsCRC24b_1u, "lumsCRC24b_1u"},
    {"crc24c", 0x1B2B117, lumsCRC24c_8u, "lumsCRC24c_8u", lumsCRC24c_1u, "lumsCRC24c_1u"},
    {"gcrc16", 0x11021, nullptr, "lumsCRC_8u", nullptr, nullptr},
    {"t10dif", 0x18BB7, nullptr, "lumsCRC_8u", nullptr, nullptr},
};

LumStatus fixedCrc(const FixedSpec& spec, const uint8_t* data, size_t size, uint32_t* crc) {
    // No initial value and no final XOR: the empty message's CRC is 0.
    *crc = 0;
    if (size == 0) return lumStatusOk;
    const auto first = static_cast<int32_t>(std::min(size, kLongestCall));
    LumStatus status = spec.bytes ? spec.bytes(data, first, crc) : lumsCRC_8u(data, first, spec.poly, nullptr, 0, crc);
    // The byte exports take no initial value; the generic CRC of the same polynomial carries on.
    for (size_t done = static_cast<size_t>(first); status == lumStatusOk && done < size;) {
        const auto piece = static_cast<int32_t>(std::min(size - done, kLongestCall));
        status = lumsCRC_8u(data + done, piece, spec.poly, nullptr, *crc, crc);
        done += static_cast<size_t>(piece);
    }
    return status;
}

}  // namespace lumpy
