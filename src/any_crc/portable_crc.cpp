// The rest of the computation: the bitwise steps of the models wider than 64
// bits and of a run's last bits, the wide finish, combining and the residue
// (the bytes themselves go through advance.h, the finish is inline in any_crc.h).
#include "any_crc.h"
#include "gf2/residue_ring.h"
#include "register_form.h"

namespace lum::anycrc {
namespace {

// A value of the residue ring back in the register's computing form (ringForm's inverse).
uint64_t registerForm(const LumCrcModel& model, uint64_t value) {
    return model.refin ? value : value << (64 - model.width);
}

// A CRC value back to the register it came from, in the computing form.
uint64_t registerOf(const LumCrcModel& model, uint64_t crc) {
    const uint64_t unxored = crc ^ model.xorout.low;
    const bool reflect = model.refin != model.refout;  // the output's bit order is not the register's
    return registerForm(model, reflect ? gf2::reflect(unxored, model.width) : unxored);
}

}  // namespace

LumCrcValue advanceWide(const LumCrcModel& model, LumCrcValue reg, const uint8_t* src, size_t len) {
    WideWord wide = wideOf(reg);
    const WideWord poly = wideOf(model.stepPoly);
    for (size_t i = 0; i < len; ++i) wide = stepByteBitwise<WideWord>(wide, poly, model.refin, src[i]);
    return valueOf(wide);
}

uint64_t advanceBits(const LumCrcModel& model, uint64_t reg, uint8_t byte, uint32_t bits) {
    for (uint32_t i = 0; i < bits; ++i) reg = stepBit<uint64_t>(reg, model.stepPoly.low, false, (byte >> (7 - i)) & 1);
    return reg;
}

LumCrcValue finishWide(const LumCrcModel& model, LumCrcValue reg) {
    WideWord value = model.refin ? wideOf(reg) : wideOf(reg) >> (kWideBits - model.width);
    if (model.refin != model.refout) value = reflectWide(value, model.width);
    return valueOf(value ^ wideOf(model.xorout));
}

// reg(A||B) = (reg(A) + init) * x^(8 lenB) + reg(B), in the register's own bit order.
uint64_t combine(const LumCrcModel& model, uint64_t crcA, uint64_t crcB, uint64_t lenB) {
    const gf2::ResidueRing ring = gf2::ResidueRing::of(model.width, model.poly.low, model.refin);
    const uint64_t shiftedA =
        ring.multiply(ringForm(model, registerOf(model, crcA) ^ model.start.low), ring.xPowBytes(lenB));
    return finish(model, registerForm(model, shiftedA) ^ registerOf(model, crcB));
}

// The CRC's width bits enter the register in the order that cancels it (the
// output's bit order); then the register must hold the model's residue.
bool leavesResidue(const LumCrcModel& model, uint64_t messageReg, uint64_t storedCrc) {
    uint64_t reg = messageReg ^ registerOf(model, storedCrc ^ model.xorout.low);
    for (uint32_t i = 0; i < model.width; ++i) reg = stepBit<uint64_t>(reg, model.stepPoly.low, model.refin, 0);
    return unxoredOutput(model, reg) == model.residue.low;
}

}  // namespace lum::anycrc
