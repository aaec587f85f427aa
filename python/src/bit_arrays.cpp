// The row loop of the 3GPP bit arrays: each row is packed into whole bytes and
// handed to the library's byte CRC.
#include "bit_arrays.h"

#include <cstring>

namespace lumpy {
namespace {

// Eight 0/1 bytes to one byte, the first the most significant: each byte's bit 0
// is multiplied into its own place of the top byte, and no two partial products meet.
inline uint8_t packEight(uint64_t eight) { return static_cast<uint8_t>((eight * 0x8040201008040201ull) >> 56); }

constexpr uint64_t kNotBits = 0xFEFEFEFEFEFEFEFEull;

// The row's CRC. A CRC started at 0 ignores leading zeros, so the row is packed
// right-aligned: its first bits % 8 bits fill the low end of the first byte.
// nonBits collects every bit that is set above bit 0 of an input byte.
uint32_t rowCrc(const FixedSpec& spec, const uint8_t* row, size_t bits, uint8_t* scratch, uint64_t& nonBits) {
    const size_t head = bits % 8;
    size_t n = 0;
    if (head != 0) {
        uint8_t first = 0;
        for (size_t i = 0; i < head; ++i) {
            first = static_cast<uint8_t>(first << 1 | (row[i] & 1));
            nonBits |= row[i] & 0xFEu;
        }
        scratch[n++] = first;
    }
    for (const uint8_t* p = row + head; p < row + bits; p += 8) {
        uint64_t eight;
        std::memcpy(&eight, p, sizeof(eight));
        nonBits |= eight & kNotBits;
        scratch[n++] = packEight(eight);
    }
    uint32_t crc = 0;
    fixedCrc(spec, scratch, n, &crc);  // only the empty row is refused, and its CRC is 0
    return crc;
}

}  // namespace

bool attachRows(const FixedSpec& spec, const uint8_t* in, size_t rows, size_t bits, uint8_t* out, uint8_t* scratch) {
    const uint32_t width = spec.width();
    uint64_t nonBits = 0;
    for (size_t r = 0; r < rows; ++r, in += bits, out += bits + width) {
        const uint32_t crc = rowCrc(spec, in, bits, scratch, nonBits);
        std::memcpy(out, in, bits);
        for (uint32_t j = 0; j < width; ++j) out[bits + j] = static_cast<uint8_t>(crc >> (width - 1 - j) & 1);
    }
    return nonBits == 0;
}

bool checkRows(const FixedSpec& spec, const uint8_t* in, size_t rows, size_t bits, uint8_t* valid, uint8_t* scratch) {
    uint64_t nonBits = 0;
    for (size_t r = 0; r < rows; ++r, in += bits) valid[r] = rowCrc(spec, in, bits, scratch, nonBits) == 0;
    return nonBits == 0;
}

}  // namespace lumpy
