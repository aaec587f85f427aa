// lumsCRC_8u: checks in the library's order, then one of its kernels: the
// folding walk over a caller's record, or over a built-in polynomial with its
// constants compiled in (T10 DIF among them), or the bitwise loop without a
// record (bitwise_kernel.cpp). I' is placed over the message; short messages
// are read as one number.
// Tuning: the folding helpers are always_inline, so that each kernel is one
// function (docs/tuning.md#always-inline).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "fold/compiled_polys.h"
#include "fold/fold.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"
#include "frame/arg_checks.h"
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
    return fold::advanceLowOperand(kT10Dif, m) == lowRemainder << 48 &&
           fold::advanceHighOperand(kT10Dif, m) == highRemainder << 48;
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
static_assert(fold::operandOf(kT10Dif.powMod[1]) == 0x2D56ULL << 48);
static_assert(fold::operandOf(kT10Dif.powMod[0]) == 0x1368ULL << 48);
static_assert(kT10Dif.mu == 0x1F65A57F8 && gf2::alignedPoly(fold::kPolyT10Dif) == 0x18BB70000);

// A copy of the walk for each width: the shift 32 - width is then an
// immediate, and I' does not wait on the width's computation. Out of line:
// 4-8 % on short calls (see docs/tuning.md#noinline).
template <uint32_t kWidth>
[[gnu::noinline]] LumStatus callerRecordCrc(const uint8_t* src, int32_t len, uint32_t init, const LumCRCOptPoly& record,
                                            uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::RecordKeys{record, 32 - kWidth}, crcOut);
}

// A polynomial of width kWidth that is not built in: the caller's record, or none.
template <uint32_t kWidth>
[[gnu::always_inline]] inline LumStatus crcOfWidth(const uint8_t* src, int32_t len, uint64_t poly,
                                                   const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    if (optPoly == nullptr) return ownCRCBitwise_8u(src, len, poly, init, crcOut);
    // Only the polynomial is checked; the caller's constants are trusted.
    if (optPoly->poly != poly) return lumStatusTableMismatch;
    return callerRecordCrc<kWidth>(src, len, init, *optPoly, crcOut);
}

// Every polynomial that is not built in. Out of line, so that the entry keeps
// its registers as they come for the built-ins. The cases are the widths
// acceptedCrcWidth accepts, told apart by one switch (see docs/tuning.md#noinline).
[[gnu::noinline]] LumStatus crcOfOtherPoly(const uint8_t* src, int32_t len, uint64_t poly, const LumCRCOptPoly* optPoly,
                                           uint32_t init, uint32_t* crcOut) {
    switch (gf2::degree(poly)) {
        case 8: return crcOfWidth<8>(src, len, poly, optPoly, init, crcOut);
        case 16: return crcOfWidth<16>(src, len, poly, optPoly, init, crcOut);
        case 24: return crcOfWidth<24>(src, len, poly, optPoly, init, crcOut);
        case 32: return crcOfWidth<32>(src, len, poly, optPoly, init, crcOut);
        default: return lumStatusBadCrcWidth;
    }
}

// The kernel of a compiled polynomial, its constants in the code, inline in
// the compare that leads to it. Built-ins never look at the caller's record.
template <uint64_t kPoly>
[[gnu::always_inline]] inline LumStatus compiledPolyCrc(const uint8_t* src, int32_t len, uint32_t init,
                                                        uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::CompiledKeys<kPoly>{}, crcOut);
}

// The first polynomials of the list, the most asked for, are tested first,
// one compare each; the others by a search tree over their values, as a
// switch compiles: a chain of compares instead made the last of them 7 to 9 %
// slower at 8 to 40 bytes (bench/RESULTS.md, AMD EPYC Zen 3).
inline constexpr size_t kTestedFirst = 2;
inline constexpr auto kSearchedPolys = [] {
    std::array<uint64_t, fold::kCompiledPolyCount - kTestedFirst> polys{};
    std::copy(std::begin(fold::kCompiledPolys) + kTestedFirst, std::end(fold::kCompiledPolys), polys.begin());
    std::sort(polys.begin(), polys.end());
    return polys;
}();

// Every polynomial of kSearchedPolys[kLo, kHi) to its kernel, any other to crcOfOtherPoly.
template <size_t kLo, size_t kHi>
[[gnu::always_inline]] inline LumStatus searchCompiled(const uint8_t* src, int32_t len, uint64_t poly,
                                                       const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    if constexpr (kLo == kHi) {
        return crcOfOtherPoly(src, len, poly, optPoly, init, crcOut);
    } else {
        constexpr size_t kMid = kLo + (kHi - kLo - 1) / 2;
        if (poly == kSearchedPolys[kMid]) return compiledPolyCrc<kSearchedPolys[kMid]>(src, len, init, crcOut);
        // "Above", with the compare of the test for equality: one compare for both.
        if (poly > kSearchedPolys[kMid]) return searchCompiled<kMid + 1, kHi>(src, len, poly, optPoly, init, crcOut);
        return searchCompiled<kLo, kMid>(src, len, poly, optPoly, init, crcOut);
    }
}

template <size_t i = 0>
[[gnu::always_inline]] inline LumStatus crcOfPoly(const uint8_t* src, int32_t len, uint64_t poly,
                                                  const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    if constexpr (i < kTestedFirst) {
        if (poly == fold::kCompiledPolys[i]) return compiledPolyCrc<fold::kCompiledPolys[i]>(src, len, init, crcOut);
        return crcOfPoly<i + 1>(src, len, poly, optPoly, init, crcOut);
    } else {
        return searchCompiled<0, kSearchedPolys.size()>(src, len, poly, optPoly, init, crcOut);
    }
}

}  // namespace
}  // namespace lum

extern "C" {

LUM_API LumStatus lumsCRC_8u(const uint8_t* src, int32_t len, uint64_t poly, const LumCRCOptPoly* optPoly,
                             uint32_t init, uint32_t* crcOut) {
    using namespace lum;
    if (const LumStatus status = checkBufferArgs(src, len, crcOut); status != lumStatusOk) return status;
    return crcOfPoly(src, len, poly, optPoly, init, crcOut);
}

}  // extern "C"
