// Filling a model's record: everything the computing calls read, derived once.
#include <cstring>

#include "any_crc.h"
#include "gf2/residue_ring.h"
#include "register_form.h"

namespace lum::anycrc {
namespace {

// "LCRC": a record this library filled. A record it did not fill is refused
// before its table is read, though any contents would only give a wrong CRC.
constexpr uint32_t kTag = 0x4352434CU;

// A value of the register, unreflected, in the computing form of a word of
// wordBits: MSB-first at the top of the word, reflected at its bottom.
WideWord computingForm(WideWord value, uint32_t width, bool refin, uint32_t wordBits) {
    return refin ? reflectWide(value, width) : value << (wordBits - width);
}

// The table of one input byte: the register's change as the byte goes through
// it alone, each entry the byte stepped through eight bits.
void fillTable(uint64_t stepPoly, bool refin, uint64_t (&table)[256]) {
    for (uint32_t byte = 0; byte < 256; ++byte) {
        const uint64_t reg = refin ? byte : uint64_t{byte} << 56;
        table[byte] = stepByteBitwise<uint64_t>(reg, stepPoly, refin, 0);
    }
}

// Keys for the carry-less engine, modulo P' = P * x^(64 - width) (degree 64),
// in the model's bit order: for each fold distance D = 128, 256, 512 and 1024
// bits, x^(D + 64) mod P' and x^D mod P' at [2j] and [2j + 1]; at [8] the
// Barrett quotient floor(x^128 / P') without its x^64 term, unreflected. The
// engine's later layout may use the rest of the reserved words.
void fillFoldKeys(uint64_t poly, uint32_t width, bool refin, uint64_t (&keys)[32]) {
    const uint64_t aligned = poly << (64 - width);
    const gf2::ResidueRing ring = gf2::ResidueRing::of(64, aligned, refin);
    for (uint32_t j = 0; j < 4; ++j) {
        const uint64_t distance = uint64_t{128} << j;
        keys[2 * j] = ring.xPow(distance + 64);
        keys[2 * j + 1] = ring.xPow(distance);
    }
    // x^128 = x^64 * x^64 and x^64 = aligned: long division from there.
    uint64_t remainder = aligned, quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = remainder >> 63;
        remainder <<= 1;
        if (carry) {
            remainder ^= aligned;
            quotient |= uint64_t{1} << bit;
        }
    }
    keys[8] = quotient;
}

// The residue: the CRC's width bits cancel the message's register, so after
// any codeword the register holds xorout taken back through refout, times
// x^width (width zero bits stepped in). Kept as the catalogue gives it.
void fillResidue(LumCrcModel& model) {
    const WideWord xorout = wideOf(model.xorout);
    const WideWord unrefout = model.refout ? reflectWide(xorout, model.width) : xorout;
    if (isWide(model)) {
        WideWord reg = computingForm(unrefout, model.width, model.refin, kWideBits);
        for (uint32_t i = 0; i < model.width; ++i) reg = stepBit(reg, wideOf(model.stepPoly), model.refin, 0);
        model.residue = valueOf(wideOf(finishWide(model, valueOf(reg))) ^ xorout);
        return;
    }
    auto reg = static_cast<uint64_t>(computingForm(unrefout, model.width, model.refin, kWordBits));
    for (uint32_t i = 0; i < model.width; ++i) reg = stepBit(reg, model.stepPoly.low, model.refin, 0);
    model.residue.low = unxoredOutput(model, reg);
}

}  // namespace

void fillModel(uint32_t width, LumCrcValue poly, LumCrcValue init, bool refin, bool refout, LumCrcValue xorout,
               LumCrcModel& model) {
    std::memset(&model, 0, sizeof model);
    model.tag = kTag;
    model.width = width;
    model.refin = refin;
    model.refout = refout;
    model.poly = poly;
    model.init = init;
    model.xorout = xorout;
    const uint32_t wordBits = width > kMaxWidth ? kWideBits : kWordBits;
    model.start = valueOf(computingForm(wideOf(init), width, refin, wordBits));
    model.stepPoly = valueOf(computingForm(wideOf(poly), width, refin, wordBits));
    fillResidue(model);
    if (isWide(model)) return;  // one bit at a time: no table, no keys
    fillTable(model.stepPoly.low, refin, model.table);
    fillFoldKeys(poly.low, width, refin, model.foldKeys);
}

bool isModel(const LumCrcModel& model) {
    return model.tag == kTag && model.width >= 1 && model.width <= kMaxWideWidth;
}

}  // namespace lum::anycrc
