// Reference model of the bit-stream CRCs, bit by bit from their framing rules
// and written apart from the library's code: which source bits form the
// message, and where the CRC's bits land in the destination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumtest {

// The message of a call, in CRC order: the ceil(bitLen / 8) bytes from src[0],
// each most significant bit first. Bit position p is bit p % 8 of byte p / 8;
// it counts as zero at p >= bitLen, and in byte 0 below srcBitOffset % 32.
std::vector<bool> bitMessage(const uint8_t* src, int32_t srcBitOffset, int32_t bitLen);

// dst after a call has placed a width-bit crc at dstBitOffset (its value mod 32
// from 0 to 8): bit j of crc at position dstBitOffset % 32 + j. With offset 0
// the k = width / 8 bytes of the field are replaced; with any other offset the
// field's first and last bytes (dst[0] and dst[k]) keep their other bits and
// take the CRC's bits ORed in, and the bytes between are replaced.
std::vector<uint8_t> placedCrc(std::vector<uint8_t> dst, int32_t dstBitOffset, uint32_t crc, unsigned width);

}  // namespace lumtest
