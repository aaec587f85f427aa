// CRCs of rows of 0/1 bytes, as TS 38.212 section 5.1 attaches them: the first
// bit the highest power, the parity bits p0 (highest) to p(L-1) after the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fixed_crcs.h"
#include "lumcrc.h"
#include "py_support.h"

namespace lumpy {

// The CRC a bit array's rows take: one of liblumee9's fixed CRCs, by its byte
// export, or an MSB-first liblumcrc model, by bit count.
struct RowCrc {
    uint32_t width = 0;
    const FixedSpec* fixed = nullptr;     // liblumee9's CRC, or null
    const LumCrcModel* record = nullptr;  // the model otherwise: refin and refout 0, width 1 to 64
    uint64_t codewordCrc = 0;             // the CRC of a row that ends in its own CRC bits

    static RowCrc of(const FixedSpec& spec) { return {spec.width(), &spec, nullptr, 0}; }
    static RowCrc of(const LumCrcModel& record) {
        return {record.width, nullptr, &record, record.residue.low ^ record.xorout.low};
    }
};

// Scratch bytes a row of this many bits needs.
inline size_t packedSize(size_t bits) { return (bits + 7) / 8; }

// rows rows of `bits` 0/1 bytes each; out gets rows rows of bits + L bytes: the row, then its parity bits.
// False when a byte of the input is neither 0 nor 1 (out is then partly written). Needs no GIL.
bool attachRows(const RowCrc& crc, const uint8_t* in, size_t rows, size_t bits, uint8_t* out, uint8_t* scratch);

// valid[r] = 1 when row r (bits bytes, the parity bits last) is a codeword, else 0. False as above.
bool checkRows(const RowCrc& crc, const uint8_t* in, size_t rows, size_t bits, uint8_t* valid, uint8_t* scratch);

// attach(bits) and check(bits) over numpy arrays, lists and tuples of 0/1 (bit_array_calls.cpp).
PyObject* attachBitArray(const RowCrc& crc, PyObject* bits);
PyObject* checkBitArray(const RowCrc& crc, PyObject* bits);

}  // namespace lumpy
