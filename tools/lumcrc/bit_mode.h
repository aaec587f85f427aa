// Bit mode: the CRC of a bit run, placed as the bit-stream exports place it,
// or for any other MSB-first CRC its value.
#pragma once

#include <cstdint>
#include <string>

#include "models.h"

namespace lumcrc {

struct BitRun {
    int32_t bitLen;        // counted from bit 0 of the first byte
    int32_t srcBitOffset;  // bits below it (mod 32) count as zeros
    int32_t dstBitOffset;  // where the CRC's least significant bit goes, mod 32, at most 8
};

// Why crc has no bit mode with these offsets; empty when it has.
std::string bitModeProblem(const NamedCrc& crc, const BitRun& run);

// The destination bytes for the input's first bits, in hex, or the CRC of
// those bits, most significant bit of each byte first; false with error set.
bool bitModeLine(const NamedCrc& crc, const std::string& inputName, const BitRun& run, std::string& line,
                 std::string& error);

}  // namespace lumcrc
