// The row loop of the 3GPP bit arrays: each row is packed into whole bytes and
// handed to liblumee9's byte CRC or to liblumcrc's bit-count CRC.
#include "bit_arrays.h"

#include <cstring>

namespace lumpy {
namespace {

// Eight 0/1 bytes to one byte, the first the most significant: each byte's bit 0
// is multiplied into its own place of the top byte, and no two partial products meet.
inline uint8_t packEight(uint64_t eight) { return static_cast<uint8_t>((eight * 0x8040201008040201ull) >> 56); }

constexpr uint64_t kNotBits = 0xFEFEFEFEFEFEFEFEull;

// Fewer than eight 0/1 bytes as the low bits of a byte, the first the most significant.
uint8_t packFew(const uint8_t* row, size_t count, uint64_t& nonBits) {
    uint8_t packed = 0;
    for (size_t i = 0; i < count; ++i) {
        packed = static_cast<uint8_t>(packed << 1 | (row[i] & 1));
        nonBits |= row[i] & 0xFEu;
    }
    return packed;
}

// The row's bits into scratch, MSB-first; the number of bytes. The fixed CRCs
// take whole bytes and start at 0, which leading zeros leave as it is: their
// rows are packed right-aligned, the first bits % 8 bits at the low end of the
// first byte. liblumcrc takes a bit count: left-aligned, the last byte's low
// bits unused. nonBits collects every bit that is set above bit 0 of an input byte.
size_t packRow(const uint8_t* row, size_t bits, bool rightAligned, uint8_t* scratch, uint64_t& nonBits) {
    const size_t odd = bits % 8;
    size_t n = 0;
    if (rightAligned && odd != 0) scratch[n++] = packFew(row, odd, nonBits);
    const uint8_t* whole = rightAligned ? row + odd : row;
    for (const uint8_t* p = whole; p < whole + (bits - odd); p += 8) {
        uint64_t eight;
        std::memcpy(&eight, p, sizeof(eight));
        nonBits |= eight & kNotBits;
        scratch[n++] = packEight(eight);
    }
    if (!rightAligned && odd != 0) {
        scratch[n++] = static_cast<uint8_t>(packFew(row + bits - odd, odd, nonBits) << (8 - odd));
    }
    return n;
}

uint64_t rowCrc(const RowCrc& crc, const uint8_t* row, size_t bits, uint8_t* scratch, uint64_t& nonBits) {
    const size_t n = packRow(row, bits, crc.fixed != nullptr, scratch, nonBits);
    if (crc.fixed) {
        uint32_t value = 0;
        fixedCrc(*crc.fixed, scratch, n, &value);  // only the empty row is refused, and its CRC is 0
        return value;
    }
    uint64_t value = 0;
    lumcrc_compute_bits(crc.record, scratch, bits, &value);  // an MSB-first record of width 1 to 64: never refused
    return value;
}

}  // namespace

bool attachRows(const RowCrc& crc, const uint8_t* in, size_t rows, size_t bits, uint8_t* out, uint8_t* scratch) {
    uint64_t nonBits = 0;
    for (size_t r = 0; r < rows; ++r, in += bits, out += bits + crc.width) {
        const uint64_t value = rowCrc(crc, in, bits, scratch, nonBits);
        std::memcpy(out, in, bits);
        for (uint32_t j = 0; j < crc.width; ++j) out[bits + j] = static_cast<uint8_t>(value >> (crc.width - 1 - j) & 1);
    }
    return nonBits == 0;
}

bool checkRows(const RowCrc& crc, const uint8_t* in, size_t rows, size_t bits, uint8_t* valid, uint8_t* scratch) {
    uint64_t nonBits = 0;
    for (size_t r = 0; r < rows; ++r, in += bits) valid[r] = rowCrc(crc, in, bits, scratch, nonBits) == crc.codewordCrc;
    return nonBits == 0;
}

}  // namespace lumpy
