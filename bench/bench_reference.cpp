// Baselines written here: the plain bit loop that the portable path replaces,
// and a 256-entry byte-table loop.
#include <array>

#include "throughput.h"

namespace {

using lumbench::kShortLengths;
using lumbench::registerCrc;

// MSB-first, eight shift-and-conditional-XOR steps per byte.
// `poly` with its top term, which clears the bit that the shift carries out.
template <uint32_t width, uint64_t poly>
constexpr uint32_t bitLoop(const uint8_t* data, size_t len) {
    constexpr uint32_t top = 1U << (width - 1);
    uint32_t r = 0;
    for (size_t i = 0; i < len; ++i) {
        r ^= static_cast<uint32_t>(data[i]) << (width - 8);
        for (int bit = 0; bit < 8; ++bit) r = (r & top) ? (r << 1) ^ static_cast<uint32_t>(poly) : r << 1;
    }
    return r;
}

// The CRC of each byte value, one lookup per message byte.
template <uint32_t width, uint64_t poly>
uint32_t byteTable(const uint8_t* data, size_t len) {
    static constexpr auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            t[b] = bitLoop<width, poly>(&byte, 1);
        }
        return t;
    }();
    constexpr uint32_t mask = (2U << (width - 1)) - 1;
    uint32_t r = 0;
    for (size_t i = 0; i < len; ++i) r = ((r << 8) & mask) ^ table[((r >> (width - 8)) ^ data[i]) & 0xFF];
    return r;
}

const bool kRegistered = lumbench::registered([] {
    registerCrc<bitLoop<16, 0x11023>>("bit_loop_crc16", kShortLengths);
    registerCrc<bitLoop<24, 0x1864CFB>>("bit_loop_crc24a", kShortLengths);
    registerCrc<byteTable<32, 0x104C11DB7>>("byte_table_crc32");
});

}  // namespace
