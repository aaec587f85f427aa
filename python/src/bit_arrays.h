// CRCs of rows of 0/1 bytes, as TS 38.212 section 5.1 attaches them: the first
// bit the highest power, the parity bits p0 (highest) to p(L-1) after the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fixed_crcs.h"

namespace lumpy {

// Scratch bytes a row of this many bits needs.
inline size_t packedSize(size_t bits) { return (bits + 7) / 8; }

// rows rows of `bits` 0/1 bytes each; out gets rows rows of bits + L bytes: the row, then its parity bits.
// False when a byte of the input is neither 0 nor 1 (out is then partly written).
bool attachRows(const FixedSpec& spec, const uint8_t* in, size_t rows, size_t bits, uint8_t* out, uint8_t* scratch);

// valid[r] = 1 when row r (bits bytes, the parity bits last) has CRC 0, else 0. False as above.
bool checkRows(const FixedSpec& spec, const uint8_t* in, size_t rows, size_t bits, uint8_t* valid, uint8_t* scratch);

}  // namespace lumpy
