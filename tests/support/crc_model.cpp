// Reference CRC models for the tests, the tool's tests and the fuzzers.
#include "crc_model.h"

#include <random>

namespace lumtest {

std::vector<bool> bitsOf(const uint8_t* bytes, size_t count, BitOrder order) {
    std::vector<bool> bits;
    bits.reserve(count * 8);
    for (size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 8; ++k) {
            const int bit = order == BitOrder::MsbFirst ? 7 - k : k;
            bits.push_back(((bytes[i] >> bit) & 1) != 0);
        }
    }
    return bits;
}

uint32_t modelCrc(const std::vector<bool>& bits, uint64_t poly, uint32_t init) {
    const unsigned width = widthOf(poly);
    const uint64_t mask = (1ULL << width) - 1;
    uint64_t reg = init & mask;
    for (const bool bit : bits) {
        const bool feedback = (((reg >> (width - 1)) & 1) != 0) != bit;
        reg = (reg << 1) & mask;
        if (feedback) reg ^= poly & mask;
    }
    return static_cast<uint32_t>(reg);
}

namespace {

// a * b mod P for a and b below x^n, n = degree(P) <= 32: b's bits from the top.
uint64_t mulMod(uint64_t a, uint64_t b, uint64_t poly) {
    const unsigned width = widthOf(poly);
    uint64_t product = 0;
    for (int bit = static_cast<int>(width) - 1; bit >= 0; --bit) {
        product <<= 1;
        if ((product >> width) & 1) product ^= poly;
        if ((b >> bit) & 1) product ^= a;
    }
    return product;
}

}  // namespace

uint32_t registerAfterZeros(uint32_t reg, uint64_t count, uint64_t poly) {
    uint64_t power = 2;  // x
    uint64_t result = reg;
    for (; count != 0; count >>= 1) {
        if (count & 1) result = mulMod(result, power, poly);
        power = mulMod(power, power, poly);
    }
    return static_cast<uint32_t>(result);
}

std::vector<uint8_t> digits() { return {'1', '2', '3', '4', '5', '6', '7', '8', '9'}; }

std::vector<uint8_t> countingBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

}  // namespace lumtest
