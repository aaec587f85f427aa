// Bit mode through the bit-stream exports.
#include "bit_mode.h"

#include <cstdio>

namespace lumcrc {

size_t bytesCovered(const BitRun& run) { return (static_cast<size_t>(run.bitLen) + 7) / 8; }

LumStatus placeCrcBits(const Model& model, std::span<const uint8_t> src, const BitRun& run, PlacedBits& placed) {
    placed = PlacedBits{};
    const LumStatus status =
        model.fixed->bits(src.data(), run.srcBitOffset, placed.bytes.data(), run.dstBitOffset, run.bitLen);
    if (status == lumStatusOk) placed.count = widthOf(model) / 8 + (run.dstBitOffset != 0 ? 1 : 0);
    return status;
}

std::string hexBytes(const PlacedBits& placed) {
    std::string text;
    for (size_t i = 0; i < placed.count; ++i) {
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%02x", placed.bytes[i]);
        if (i != 0) text += ' ';
        text += digits;
    }
    return text;
}

}  // namespace lumcrc
