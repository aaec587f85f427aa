// Bit mode: the CRC bits of a bit run, placed as the bit-stream exports place them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "lumee9.h"
#include "models.h"

namespace lumcrc {

struct BitRun {
    int32_t bitLen;        // counted from bit 0 of the first byte
    int32_t srcBitOffset;  // bits below it (mod 32) count as zeros
    int32_t dstBitOffset;  // where the CRC's least significant bit goes
};

// Source bytes a bit run covers: ceil(bitLen / 8).
size_t bytesCovered(const BitRun& run);

// The destination bytes one export call writes, from a zeroed destination:
// width / 8 of them, one more when dstBitOffset is not zero.
struct PlacedBits {
    std::array<uint8_t, 5> bytes{};
    size_t count = 0;
};

// src must hold bytesCovered(run) bytes.
LumStatus placeCrcBits(const Model& model, std::span<const uint8_t> src, const BitRun& run, PlacedBits& placed);

// The bytes in address order, as two hex digits each, separated by blanks.
std::string hexBytes(const PlacedBits& placed);

}  // namespace lumcrc
