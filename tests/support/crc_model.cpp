// Reference CRC models for the tests, the tool's tests and the fuzzers.
#include "crc_model.h"

#include <random>

namespace lumtest {

std::vector<bool> bitsOf(const uint8_t* bytes, size_t count, BitOrder order) {
    std::vector<bool> bits;
    bits.reserve(count * 8);
    for (size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 8; ++k) {
            // k counts the bits in order of entry, so for 0x01 the set bit comes last with
            // MsbFirst and first with LsbFirst.
            const int bit = order == BitOrder::MsbFirst ? 7 - k : k;
            bits.push_back(((bytes[i] >> bit) & 1) != 0);
        }
    }
    return bits;
}

Wide reflect(Wide value, uint32_t width) {
    Wide reversed = 0;
    // Bit i lands at width - 1 - i, so the three bits 110 become 011; bits of value at width and
    // above are dropped.
    for (uint32_t i = 0; i < width; ++i) reversed |= ((value >> i) & 1) << (width - 1 - i);
    return reversed;
}

namespace {

// The register (unreflected, before xorout) after the bits, started at init.
Wide registerAfter(const CrcParameters& model, const std::vector<bool>& bits) {
    // Shifting a 128-bit value by 128 is undefined, so the full width gets its mask by complement
    // instead.
    const Wide mask = model.width == 128 ? ~Wide{0} : (Wide{1} << model.width) - 1;
    Wide reg = model.init & mask;
    for (const bool bit : bits) {
        // The message bit meets the register's top bit before the shift, so no zero bits need
        // appending: with width 8, poly 0x07 and register 0, a single 1 bit leaves 0x07.
        const bool feedback = (((reg >> (model.width - 1)) & 1) != 0) != bit;
        reg = (reg << 1) & mask;
        if (feedback) reg ^= model.poly & mask;
    }
    return reg;
}

Wide output(const CrcParameters& model, Wide reg) { return model.refout ? reflect(reg, model.width) : reg; }

}  // namespace

Wide referenceCrc(const CrcParameters& model, const std::vector<bool>& bits) {
    return output(model, registerAfter(model, bits)) ^ model.xorout;
}

Wide referenceCrc(const CrcParameters& model, const uint8_t* bytes, size_t count) {
    return referenceCrc(model, bitsOf(bytes, count, model.refin ? BitOrder::LsbFirst : BitOrder::MsbFirst));
}

// The empty message's CRC will do: every message's CRC cancels the same way.
Wide referenceResidue(const CrcParameters& model) {
    const Wide crc = referenceCrc(model, std::vector<bool>{});
    std::vector<bool> bits;
    for (uint32_t i = 0; i < model.width; ++i) {
        // The bits enter from the register's top bit down. In a reflected CRC that bit is bit 0,
        // hence the two index forms; a wrong order would not cancel the register.
        bits.push_back(((crc >> (model.refout ? i : model.width - 1 - i)) & 1) != 0);
    }
    return output(model, registerAfter(model, bits));
}

uint32_t modelCrc(const std::vector<bool>& bits, uint64_t poly, uint32_t init) {
    const unsigned width = widthOf(poly);
    // widthOf gives at most 63, so this shift stays defined; the cast below keeps the whole CRC
    // only for widths up to 32.
    const uint64_t mask = (1ULL << width) - 1;
    return static_cast<uint32_t>(referenceCrc({width, poly & mask, init & mask}, bits));
}

namespace {

// a * b mod P for a and b below x^n, n = degree(P) <= 32: b's bits from the top.
uint64_t mulMod(uint64_t a, uint64_t b, uint64_t poly) {
    const unsigned width = widthOf(poly);
    uint64_t product = 0;
    for (int bit = static_cast<int>(width) - 1; bit >= 0; --bit) {
        product <<= 1;
        // The product was below x^n before the shift, so one XOR with poly is enough to bring it
        // back below x^n.
        if ((product >> width) & 1) product ^= poly;
        if ((b >> bit) & 1) product ^= a;
    }
    return product;
}

}  // namespace

uint32_t registerAfterZeros(uint32_t reg, uint64_t count, uint64_t poly) {
    uint64_t power = 2;  // x
    uint64_t result = reg;
    // In round i power is x^(2^i) mod P, and the set bits of count pick the factors: count 5
    // multiplies by x and by x^4.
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
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every
    // platform.
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

std::vector<uint8_t> randomBytes(size_t count, std::mt19937_64& rng) {
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

}  // namespace lumtest
