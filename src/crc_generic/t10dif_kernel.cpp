// The kernel for 0x18BB7 (T10 DIF): the folding walk with its constants
// derived when the library is built, so no record is read at run time.
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "crc_generic/opt_poly_fold.h"
#include "fold/compiled_polys.h"
#include "fold/fold_keys.h"
#include "gf2/gf2.h"

namespace lum {
namespace {

// The record as lumsGenCRCOptPoly_8u would make it, for the published values below.
constexpr LumCRCOptPoly kT10Dif = makeOptPoly(fold::kPolyT10Dif);

// The published operands K(k) = (x^k mod P) * x^48 that move a block on by m
// blocks: K(128m - 48) for the low half and K(128m + 16) for the high half.
constexpr bool advanceOperandsAre(size_t m, uint64_t lowRemainder, uint64_t highRemainder) {
    return fold::advanceLowOperand(kT10Dif, m) == lowRemainder << 48 && fold::advanceHighOperand(kT10Dif, m) == highRemainder << 48;
}
static_assert(advanceOperandsAre(8, 0x9D9D, 0x7CF5));  // x^976, x^1040: eight blocks
static_assert(advanceOperandsAre(7, 0xCEAE, 0xBFD6));  // x^848, x^912
static_assert(advanceOperandsAre(6, 0x1E16, 0x713C));  // x^720, x^784
static_assert(advanceOperandsAre(5, 0xF7F9, 0x80A6));  // x^592, x^656
static_assert(advanceOperandsAre(4, 0x044C, 0xE658));  // x^464, x^528
static_assert(advanceOperandsAre(3, 0xAD18, 0xA497));  // x^336, x^400
static_assert(advanceOperandsAre(2, 0x6EE3, 0xE7B5));  // x^208, x^272
static_assert(advanceOperandsAre(1, 0x2D56, 0x06DF));  // x^80, x^144: one block
// Final reduction K(80) and K(48), Barrett mu = floor(x^64 / P') and P' = P * x^16.
static_assert(fold::operandOf(kT10Dif.powMod[1]) == 0x2D56ULL << 48 && fold::operandOf(kT10Dif.powMod[0]) == 0x1368ULL << 48);
static_assert(kT10Dif.mu == 0x1F65A57F8 && gf2::alignedPoly(fold::kPolyT10Dif) == 0x18BB70000);

}  // namespace

LumStatus ownCRC18BB7Fold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t /*width*/,
                             const LumCRCOptPoly* /*optPoly*/, uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::CompiledKeys<fold::kPolyT10Dif>{}, crcOut);
}

}  // namespace lum
