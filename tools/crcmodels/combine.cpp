// The CRC of two pieces from the CRCs of each: A's register times x^(8·|B|)
// mod P, plus B's from zero, the power found by squaring.
#include "crc_models.h"
#include "gf2/gf2.h"

namespace lumcrcmodels {
namespace {

// a * b mod poly for a, b of degree below poly's (at most 32).
uint32_t mulMod(uint32_t a, uint32_t b, uint64_t poly) {
    const int width = lum::gf2::degree(poly);
    uint64_t product = lum::gf2::clmul64(a, b);
    for (int bit = 2 * width - 2; bit >= width; --bit) {
        if ((product >> bit) & 1) product ^= poly << (bit - width);
    }
    return static_cast<uint32_t>(product);
}

// x^(8·bytes) mod poly: (x^8)^bytes, one squaring per bit of bytes.
uint32_t xPowBytesMod(uint64_t bytes, uint64_t poly) {
    uint32_t power = static_cast<uint32_t>(lum::gf2::xPowMod(8, poly));
    uint32_t result = 1;
    for (; bytes != 0; bytes >>= 1) {
        if (bytes & 1) result = mulMod(result, power, poly);
        power = mulMod(power, power, poly);
    }
    return result;
}

}  // namespace

uint32_t combineRegisters(uint64_t poly, uint32_t registerA, uint32_t registerB, uint64_t lengthB) {
    return mulMod(registerA, xPowBytesMod(lengthB, poly), poly) ^ registerB;
}

}  // namespace lumcrcmodels
