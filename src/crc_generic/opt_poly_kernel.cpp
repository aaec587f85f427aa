// The generic CRC's folding kernels: the walk over a caller's record, and
// over the built-in records and 0x18BB7 (T10 DIF) with their constants folded
// into the code; I' placed over the message, short messages read as one number.
// Tuning: helpers always_inline, so that each kernel is one function
// (docs/tuning.md#always-inline).
#include <cstddef>
#include <cstdint>
#include <utility>

#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "fold/compiled_polys.h"
#include "fold/fold.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"
#include "gf2/gf2.h"
#include "gf2/instruction_set.h"
#include "lumee9.h"

namespace lum::inline LUM_ISA {

using simd::Vec128;

// I' = init aligned to the top of 32 bits (bits at or above the width drop
// out), placed over the first 32 message bits.
inline Vec128 initOnTop(uint32_t init, uint32_t shift) { return simd::fromTopWord32(init << shift); }

// Below 16 bytes the message M is read as one number and I' moved down beside
// it by a byte shuffle: from 4 bytes on to M + I' * x^(8 len - 32), and for 1 to
// 3 bytes straight to the word M * x^32 + I' * x^(8 len).
template <typename Reduce>
[[gnu::always_inline]] inline uint32_t shortCrc(const uint8_t* src, size_t len, Vec128 initTop, const Reduce& reduce) {
    const Vec128 message = simd::loadShortNumber(src, len);
    if (len >= 4) return fold::reduceToCrc(message ^ simd::topBytesDown(initTop, simd::topDownControl(len)), reduce);
    const Vec128 word = simd::halvesUp32(message) ^ simd::topBytesDown(initTop, simd::topDownControl(len + 4));
    return fold::reduceWordToCrc(word, reduce);
}

// Stores the generic CRC of src[0..len), len >= 1, with the constants of `keys`.
template <typename Keys>
[[gnu::always_inline]] inline LumStatus optPolyCrc(const uint8_t* src, size_t len, uint32_t init, const Keys& keys,
                                                   uint32_t* crcOut) {
    const auto reduce = keys.reduce();
    const Vec128 initTop = initOnTop(init, reduce.shift);
    // The first 16 bytes with I' over them, read only once len is known to hold them.
    const auto firstBlock = [&]() __attribute__((always_inline)) { return simd::loadBigEndian(src) ^ initTop; };
    const auto byFolding = [&]() __attribute__((always_inline)) {
        return fold::dispatchByWidth(src, len, firstBlock(), keys, crcOut);
    };
    // Long messages are told apart first: their road then takes one test fewer.
    // A caller's record tells its kernels' lengths apart before that, so that
    // they jump away after one test, not two (1 to 2 % from 129 to 300 bytes at
    // 128 bits); built-in constants keep one test for 8 and 16 bytes (7 %).
    if constexpr (!Keys::kKeysInCode) {
        if (len >= fold::kWideFrom<Keys>) return byFolding();
    }
    if (len > 16) return byFolding();
    *crcOut =
        len < 16 ? shortCrc(src, len, initTop, reduce) : fold::reduceToCrc(firstBlock(), reduce);  // one block as it is
    return lumStatusOk;
}

}  // namespace lum::inline LUM_ISA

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

// A copy of the walk for each width: the shift 32 - width is then an
// immediate, and I' does not wait on the width's computation. Out of line:
// 4-8 % on short calls (see docs/tuning.md#noinline).
template <uint32_t kWidth>
[[gnu::noinline]] LumStatus callerRecordCrc(const uint8_t* src, int32_t len, uint32_t init, const LumCRCOptPoly& record,
                                            uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::RecordKeys{record, 32 - kWidth}, crcOut);
}

}  // namespace

LumStatus ownCRCOptPolyFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t width,
                               const LumCRCOptPoly* optPoly, uint32_t* crcOut) {
    switch (width) {
        case 8:
            return callerRecordCrc<8>(src, len, init, *optPoly, crcOut);
        case 16:
            return callerRecordCrc<16>(src, len, init, *optPoly, crcOut);
        case 24:
            return callerRecordCrc<24>(src, len, init, *optPoly, crcOut);
        default:
            return callerRecordCrc<32>(src, len, init, *optPoly, crcOut);
    }
}

template <uint64_t kPoly>
LumStatus ownCRCBuiltInFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::CompiledKeys<kPoly>{}, crcOut);
}

LumStatus ownCRC18BB7Fold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t /*width*/,
                             const LumCRCOptPoly* /*optPoly*/, uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::CompiledKeys<fold::kPolyT10Dif>{}, crcOut);
}

// An instance for each built-in record. Explicit instances, not addresses
// kept with [[gnu::used]]: the link-time optimiser then inlines each into the
// entry's compare that leads to it, as it does for a function nothing else uses.
static_assert(kRecordPolys.size() == 6, "an instance for each built-in record");
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[0]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[1]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[2]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[3]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[4]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[5]>(const uint8_t*, uint32_t, int32_t, uint32_t*);

}  // namespace lum
