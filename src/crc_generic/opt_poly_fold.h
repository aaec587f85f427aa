// The folding walk of the generic CRC over a record's constants, shared by the
// table-driven kernel (a caller's record or a built-in one) and the 0x18BB7 kernel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crc_generic/opt_poly.h"
#include "gf2/clmul.h"
#include "lumee9.h"

namespace lum {

using simd::Vec128;

// A 32-bit power x^e mod P' goes into the upper half of its 64-bit operand: the
// extra x^32 makes x^(128m - 32) and x^(128m + 32) move the low and the high
// half of a block by 128m bits, and keeps every product below 2^127.
constexpr uint64_t operandOf(uint32_t power) { return static_cast<uint64_t>(power) << 32; }

// The operands that move a block on by m blocks of 128 bits (m = 1 to 8).
constexpr uint64_t advanceLowOperand(const LumCRCOptPoly& r, size_t m) {
    return operandOf(r.powMod[advanceLowIndex(m)]);
}
constexpr uint64_t advanceHighOperand(const LumCRCOptPoly& r, size_t m) {
    return operandOf(r.powMod[advanceHighIndex(m)]);
}
inline Vec128 advanceKeys(const LumCRCOptPoly& r, size_t m) {
    return simd::makeVec(advanceHighOperand(r, m), advanceLowOperand(r, m));
}

// Reduction operands: lo x^96, hi x^64 (each times x^32); Barrett: lo mu, hi P'.
inline Vec128 reduceKeys(const LumCRCOptPoly& r) {
    return simd::makeVec(operandOf(r.powMod[0]), operandOf(r.powMod[1]));
}
inline Vec128 barrettKeys(const LumCRCOptPoly& r, uint32_t shift) { return simd::makeVec(r.poly << shift, r.mu); }

// The CRC from a 64-bit W in the low half of w that is congruent to
// I' * x^(8 len) + M * x^32: W mod P' is the CRC times x^shift.
inline uint32_t crcOfWord(Vec128 w, const LumCRCOptPoly& r, uint32_t shift) {
    return simd::barrettRemainder(w, barrettKeys(r, shift)) >> shift;
}

// The CRC of an accumulator V: V * x^32 mod P', in two folds down to 64 bits.
inline uint32_t reduceToCrc(Vec128 v, const LumCRCOptPoly& r, uint32_t shift) {
    const Vec128 keys = reduceKeys(r);
    // X = V.hi * x^128 + V.lo * x^64, congruent to V * x^64; its low 32 bits are zero.
    const Vec128 x = simd::clmulHiLo(v, keys) ^ _mm_slli_si128(v, 8);
    // Bits 127..96 of X times x^96 brought below 2^96. Those top bits stay
    // behind in Y; the Barrett step reads only the 64 bits W = (Y mod 2^96) / x^32.
    const Vec128 y = x ^ simd::clmulLoHi(_mm_srli_si128(x, 12), keys);
    return crcOfWord(_mm_srli_si128(y, 4), r, shift);
}

// Below 16 bytes the message M is read as one number and I' moved down beside
// it by a byte shuffle: from 4 bytes on to M + I' * x^(8 len - 32), and for 1 to
// 3 bytes straight to the word M * x^32 + I' * x^(8 len).
[[gnu::always_inline]] inline uint32_t shortCrc(const uint8_t* src, size_t len, Vec128 initTop,
                                                 const LumCRCOptPoly& r, uint32_t shift) {
    const Vec128 message = simd::loadShortNumber(src, len);
    if (len >= 4) return reduceToCrc(message ^ simd::topBytesDown(initTop, simd::topDownControl(len)), r, shift);
    const Vec128 word = _mm_slli_epi64(message, 32) ^ simd::topBytesDown(initTop, simd::topDownControl(len + 4));
    return crcOfWord(word, r, shift);
}

// V moved on by m blocks of 16 bytes (1 to 8).
inline Vec128 advance(Vec128 v, const LumCRCOptPoly& r, size_t m) { return simd::clmulFold(v, advanceKeys(r, m)); }

// Lanes of the long walk. Four chains of two products each keep the
// multiplier busy through a product's latency; more lanes would only add keys
// and set-up to every call.
inline constexpr size_t kLanes = 4;
inline constexpr size_t kLanePass = 16 * kLanes;

// The lanes moved on to the last whole block and added up, with the
// kLeft (0 to kLanes - 1) blocks at `left` that the passes did not take:
// each moves on by its own key, so that no product waits on another.
template <size_t kLeft>
[[gnu::always_inline]] inline Vec128 combineLanes(const Vec128 (&lane)[kLanes], const uint8_t* left,
                                                  const LumCRCOptPoly& r) {
    static_assert(kLanes - 1 + kLeft <= 8, "the record moves a block on by 1 to 8 blocks");
    const auto block = [left](size_t i) { return simd::loadBigEndian(left + 16 * i); };
    Vec128 acc = kLeft == 0 ? lane[kLanes - 1] : advance(lane[kLanes - 1], r, kLeft) ^ block(kLeft - 1);
#pragma GCC unroll 4
    for (size_t j = 0; j + 1 < kLanes; ++j) acc ^= advance(lane[j], r, kLanes - 1 - j + kLeft);
#pragma GCC unroll 4
    for (size_t i = 0; i + 1 < kLeft; ++i) acc ^= advance(block(i), r, kLeft - 1 - i);
    return acc;
}

// The whole blocks of src[0..end), end a multiple of 16 and at least 128,
// `first` being block 0 with I' over it. Lane j takes the blocks j, j + kLanes,
// ..., so that the products of one pass never wait on each other.
[[gnu::always_inline]] inline Vec128 laneFold(const uint8_t* src, size_t end, Vec128 first, const LumCRCOptPoly& r) {
    Vec128 lane[kLanes];
    lane[0] = first;
#pragma GCC unroll 4
    for (size_t j = 1; j < kLanes; ++j) lane[j] = simd::loadBigEndian(src + 16 * j);
    const Vec128 stride = advanceKeys(r, kLanes);
    const size_t p = simd::runPasses<kLanePass>(src, kLanePass, end, [&](size_t at) {
#pragma GCC unroll 4
        for (size_t j = 0; j < kLanes; ++j)
            lane[j] = simd::clmulFold(lane[j], stride) ^ simd::loadBigEndian(src + at + 16 * j);
    });
    static_assert(kLanes == 4, "one case for each number of blocks left");
    switch ((end - p) / 16) {
        case 0: return combineLanes<0>(lane, src + p, r);
        case 1: return combineLanes<1>(lane, src + p, r);
        case 2: return combineLanes<2>(lane, src + p, r);
        default: return combineLanes<3>(lane, src + p, r);
    }
}

// The last r bytes (1 to 15) after at least one whole block: they come from
// a re-read of the last 16 message bytes, not from reading past the end.
inline Vec128 foldTail(Vec128 acc, const uint8_t* src, size_t len, size_t r, const LumCRCOptPoly& record) {
    const simd::SplitAt128 split = simd::shiftInLastBytes(acc, simd::loadBigEndian(src + len - 16), r);
    return advance(split.high, record, 1) ^ split.low;
}

// The last len mod 16 bytes, if any, into the accumulator of the whole blocks.
inline Vec128 withTail(Vec128 acc, const uint8_t* src, size_t len, const LumCRCOptPoly& r) {
    const size_t rest = len % 16;
    return rest == 0 ? acc : foldTail(acc, src, len, rest, r);
}

// Where the long walk takes its record and its shift 32 - width from: what
// it is passed, or a record compiled into the library, whose constants then
// fold into the code of a copy of its own.
struct PassedRecord {
    static const LumCRCOptPoly& record(const LumCRCOptPoly& passed) { return passed; }
    static uint32_t shift(uint32_t passed) { return passed; }
};
// The compiled record comes as a type whose `record` names it.
template <typename Compiled>
struct CompiledRecord {
    static const LumCRCOptPoly& record(const LumCRCOptPoly&) { return Compiled::record; }
    static constexpr uint32_t shift(uint32_t = 0) { return 32 - acceptedCrcWidth(Compiled::record.poly); }
};

// From eight blocks on, out of line and reached by a jump: the short paths,
// inlined into their callers, then keep no registers saved for it.
template <typename Source>
[[gnu::noinline]] LumStatus longOptPolyCrc(const uint8_t* src, size_t len, Vec128 first, const LumCRCOptPoly& r,
                                           uint32_t shift, uint32_t* crcOut) {
    const LumCRCOptPoly& record = Source::record(r);
    const Vec128 acc = laneFold(src, len & ~size_t{15}, first, record);
    *crcOut = reduceToCrc(withTail(acc, src, len, record), record, Source::shift(shift));
    return lumStatusOk;
}

// Stores the generic CRC of src[0..len), len >= 1, for the polynomial of the
// record; shift is 32 - width.
template <typename Source = PassedRecord>
[[gnu::always_inline]] inline LumStatus optPolyCrc(const uint8_t* src, size_t len, uint32_t init,
                                                   const LumCRCOptPoly& r, uint32_t shift, uint32_t* crcOut) {
    // I' = init aligned to the top of 32 bits (bits at or above the width drop
    // out), placed over the first 32 message bits.
    const Vec128 initTop = _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(init << shift)), 12);
    if (len < 16) {
        *crcOut = shortCrc(src, len, initTop, r, shift);
        return lumStatusOk;
    }
    Vec128 acc = simd::loadBigEndian(src) ^ initTop;
    if (len >= 128) return longOptPolyCrc<Source>(src, len, acc, r, shift, crcOut);
    // Below eight blocks one accumulator, block by block, costs fewer
    // instructions; unrolled, the blocks are taken without a loop's branch.
    const Vec128 oneBlock = advanceKeys(r, 1);
#pragma GCC unroll 7
    for (size_t p = 16; p + 16 <= len; p += 16) acc = simd::clmulFold(acc, oneBlock) ^ simd::loadBigEndian(src + p);
    *crcOut = reduceToCrc(withTail(acc, src, len, r), r, shift);
    return lumStatusOk;
}

// The walk over a record compiled into the library: its constants and its
// shift fold into the code.
template <typename Compiled>
[[gnu::always_inline]] inline LumStatus builtInOptPolyCrc(const uint8_t* src, size_t len, uint32_t init,
                                                          uint32_t* crcOut) {
    using Source = CompiledRecord<Compiled>;
    return optPolyCrc<Source>(src, len, init, Compiled::record, Source::shift(), crcOut);
}

}  // namespace lum
