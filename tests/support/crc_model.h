// Reference CRC models for the tests, the tool's tests and the fuzzers: a
// plain shift register, one bit at a time, written independently of the
// library's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace lumtest {

// The width n of a CRC: the degree of its polynomial (0 for the constants 0 and 1).
constexpr unsigned widthOf(uint64_t poly) {
    unsigned n = 0;
    for (poly >>= 1; poly != 0; poly >>= 1) ++n;
    return n;
}
static_assert(widthOf(0x107) == 8 && widthOf(0x104C11DB7) == 32 && widthOf(1ULL << 63) == 63 && widthOf(1) == 0);

// The order in which a byte's bits enter the register.
enum class BitOrder { MsbFirst, LsbFirst };

// Message bits in order, each byte's bits in the given order.
std::vector<bool> bitsOf(const uint8_t* bytes, size_t count, BitOrder order = BitOrder::MsbFirst);
inline std::vector<bool> bitsOf(const std::vector<uint8_t>& bytes) { return bitsOf(bytes.data(), bytes.size()); }

// Wide enough for every catalogue model, CRC-82/DARC included.
__extension__ typedef unsigned __int128 Wide;

// A CRC of the parametrised form. poly omits its top term x^width.
struct CrcParameters {
    uint32_t width;  // 1 to 128
    Wide poly;
    Wide init = 0;
    bool refin = false;   // each byte enters least significant bit first
    bool refout = false;  // the register is reflected before xorout
    Wide xorout = 0;
};

// The low width bits of value in reverse order.
Wide reflect(Wide value, uint32_t width);

// The CRC of bits entering in order: the register of width bits started at
// init, shifted left one message bit at a time, then reflected if refout and
// XORed with xorout. Every other model here is this one.
Wide referenceCrc(const CrcParameters& model, const std::vector<bool>& bits);
// The same over bytes, each entering in the model's bit order.
Wide referenceCrc(const CrcParameters& model, const uint8_t* bytes, size_t count);
inline Wide referenceCrc(const CrcParameters& model, const std::vector<uint8_t>& bytes) {
    return referenceCrc(model, bytes.data(), bytes.size());
}

// The register after a message followed by its own CRC (its width bits in
// the output's bit order, which cancels the register), before xorout and
// reflected if refout: what every error-free codeword leaves.
Wide referenceResidue(const CrcParameters& model);

// (init * x^L + M * x^n) mod P for a message M of L bits: the MSB-first shift
// register of width n = degree(poly) >= 1 started at init (bits above n ignored).
uint32_t modelCrc(const std::vector<bool>& bits, uint64_t poly, uint32_t init = 0);
inline uint32_t modelCrc(const std::vector<uint8_t>& bytes, uint64_t poly, uint32_t init = 0) {
    return modelCrc(bitsOf(bytes), poly, init);
}

// The register reg (below x^n) after `count` zero bits: reg * x^count mod P,
// by squaring, for counts no bit-serial model reaches (2^34 bits and more).
uint32_t registerAfterZeros(uint32_t reg, uint64_t count, uint64_t poly);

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
static_assert(widthOf(kCrc16.poly) == kCrc16.width && widthOf(kCrc24a.poly) == kCrc24a.width &&
              widthOf(kCrc24b.poly) == kCrc24b.width && widthOf(kCrc24c.poly) == kCrc24c.width);

// Byte patterns used across the suites.
std::vector<uint8_t> digits();                     // "123456789"
std::vector<uint8_t> countingBytes(size_t count);  // 0x00, 0x01, ... (mod 256)
std::vector<uint8_t> randomBytes(size_t count, uint32_t seed);
std::vector<uint8_t> randomBytes(size_t count, std::mt19937_64& rng);  // the next bytes of a running generator

}  // namespace lumtest
