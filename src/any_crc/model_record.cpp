// Filling a model's record: everything the computing calls read, derived once.
#include <cstring>
#include <iterator>

#include "any_crc.h"
#include "fold/fold_keys.h"
#include "gf2/residue_ring.h"
#include "register_form.h"

namespace lum::anycrc {
namespace {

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
    model.tag = kModelTag;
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
    static_assert(std::size(LumCrcModel{}.foldKeys) >= fold::kWideKeyWords);
    fold::fillWideKeys(poly.low, width, refin ? fold::BitOrder::kLsbFirst : fold::BitOrder::kMsbFirst, model.foldKeys);
}

}  // namespace lum::anycrc
