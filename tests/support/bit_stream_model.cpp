// Reference model of the bit-stream CRCs.
#include "bit_stream_model.h"

namespace lumtest {

std::vector<bool> bitMessage(const uint8_t* src, int32_t srcBitOffset, int32_t bitLen) {
    // Widened before the 7 is added, as a bitLen near the int32_t maximum would overflow; 9 bits
    // give 2 bytes.
    const int64_t bytes = (static_cast<int64_t>(bitLen) + 7) / 8;
    const int64_t clearedInFirst = srcBitOffset % 32;
    std::vector<bool> bits;
    bits.reserve(static_cast<size_t>(bytes) * 8);
    for (int64_t byte = 0; byte < bytes; ++byte) {
        for (int64_t bit = 7; bit >= 0; --bit) {
            const int64_t position = byte * 8 + bit;
            // With bitLen 12, bits 7 to 4 of byte 1 are pushed as zeros ahead of its four message
            // bits. An offset remainder of 8 or more clears byte 0 alone.
            const bool cleared = position >= bitLen || (byte == 0 && bit < clearedInFirst);
            bits.push_back(!cleared && ((src[byte] >> bit) & 1) != 0);
        }
    }
    return bits;
}

std::vector<uint8_t> placedCrc(std::vector<uint8_t> dst, int32_t dstBitOffset, uint32_t crc, unsigned width) {
    const unsigned k = width / 8;
    // Tests the offset before its reduction: 32 also starts at bit 0 but keeps dst[0]'s old bits.
    const unsigned firstReplaced = dstBitOffset == 0 ? 0 : 1;
    for (unsigned i = firstReplaced; i < k; ++i) dst[i] = 0;
    const unsigned start = static_cast<unsigned>(dstBitOffset % 32);
    for (unsigned j = 0; j < width; ++j) {
        // Width 16 at start 8 fills dst[1] and dst[2], so dst needs k + 1 bytes once start is
        // above 0.
        if ((crc >> j) & 1) dst[(start + j) / 8] |= static_cast<uint8_t>(1u << ((start + j) % 8));
    }
    return dst;
}

}  // namespace lumtest
