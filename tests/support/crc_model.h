// Reference CRC models for the tests: a plain shift register, one bit at a
// time, written independently of the library's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumtest {

// Message bits in order, each byte most significant bit first.
std::vector<bool> bitsOf(const uint8_t* bytes, size_t count);
inline std::vector<bool> bitsOf(const std::vector<uint8_t>& bytes) { return bitsOf(bytes.data(), bytes.size()); }

// (init * x^L + M * x^n) mod P for a message M of L bits: the MSB-first shift
// register of width n = degree(poly) started at init (bits above n ignored).
uint32_t modelCrc(const std::vector<bool>& bits, uint64_t poly, uint32_t init = 0);
inline uint32_t modelCrc(const std::vector<uint8_t>& bytes, uint64_t poly, uint32_t init = 0) {
    return modelCrc(bitsOf(bytes), poly, init);
}

// The library's fixed CRCs, by name, for tables of cases.
struct FixedCrc {
    const char* name;
    uint64_t poly;
    unsigned width;
};
inline constexpr FixedCrc kCrc16{"CRC16", 0x11023, 16};
inline constexpr FixedCrc kCrc24a{"CRC24A", 0x1864CFB, 24};
inline constexpr FixedCrc kCrc24b{"CRC24B", 0x1800063, 24};
inline constexpr FixedCrc kCrc24c{"CRC24C", 0x1B2B117, 24};

// Byte patterns used across the suites.
std::vector<uint8_t> digits();                          // "123456789"
std::vector<uint8_t> countingBytes(size_t count);       // 0x00, 0x01, ... (mod 256)
std::vector<uint8_t> randomBytes(size_t count, uint32_t seed);

}  // namespace lumtest
