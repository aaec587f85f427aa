// The folding walk of the generic CRC over a record's constants, shared by the
// table-driven kernel and the 0x18BB7 kernel (whose record is compiled in).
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

// Below 16 bytes the message is staged at the top of a block, I' * x^96 beside
// it, and the pair moved down by a byte shuffle: to M + I' * x^(8 len - 32) from
// 4 bytes on, and for 1 to 3 bytes straight to the word M * x^32 + I' * x^(8 len).
inline uint32_t shortCrc(const uint8_t* src, size_t len, Vec128 initTop, const LumCRCOptPoly& r, uint32_t shift) {
    const Vec128 staged = simd::loadShortBigEndian(src, len) ^ initTop;
    if (len >= 4) return reduceToCrc(simd::topBytesDown(staged, simd::shiftLeftControl(len)), r, shift);
    return crcOfWord(simd::topBytesDown(staged, simd::shiftLeftControl(len + 4)), r, shift);
}

// From 256 bytes: eight accumulators over 128-byte strides, lane j taking the
// blocks at 16j, 16j + 128, ..., so the products of one stride never wait on
// each other. Returns the lanes combined; 128 * floor(len / 128) bytes are in.
inline Vec128 eightLaneFold(const uint8_t* src, size_t len, Vec128 initTop, const LumCRCOptPoly& r) {
    Vec128 lane[8];
#pragma GCC unroll 8
    for (size_t j = 0; j < 8; ++j) lane[j] = simd::loadBigEndian(src + 16 * j);
    lane[0] ^= initTop;
    const Vec128 stride = advanceKeys(r, 8);
    for (size_t p = 128; len - p >= 128; p += 128) {
#pragma GCC unroll 8
        for (size_t j = 0; j < 8; ++j) {
            lane[j] = simd::clmulFold(lane[j], stride) ^ simd::loadBigEndian(src + p + 16 * j);
        }
    }
    // Lane j ends 7 - j blocks before lane 7: move each on to lane 7's place.
    Vec128 acc = lane[7];
#pragma GCC unroll 7
    for (size_t j = 0; j < 7; ++j) acc ^= simd::clmulFold(lane[j], advanceKeys(r, 7 - j));
    return acc;
}

// One accumulator from offset p on: eight blocks a pass while eight remain, then
// block by block, then the last r bytes. The tail re-reads the last 16 bytes
// instead of reading past the end of the message.
inline Vec128 singleLaneFold(Vec128 acc, const uint8_t* src, size_t len, size_t p, const LumCRCOptPoly& r) {
    const Vec128 block = advanceKeys(r, 1);
    for (; len - p >= 128; p += 128) {
#pragma GCC unroll 8
        for (size_t i = 0; i < 128; i += 16) acc = simd::clmulFold(acc, block) ^ simd::loadBigEndian(src + p + i);
    }
    for (; len - p >= 16; p += 16) acc = simd::clmulFold(acc, block) ^ simd::loadBigEndian(src + p);
    if (len > p) {
        const simd::SplitAt128 split = simd::shiftInLastBytes(acc, simd::loadBigEndian(src + len - 16), len - p);
        acc = simd::clmulFold(split.high, block) ^ split.low;
    }
    return acc;
}

// The generic CRC of src[0..len), len >= 1, for the polynomial of the record.
inline uint32_t optPolyCrc(const uint8_t* src, size_t len, uint32_t init, uint32_t width, const LumCRCOptPoly& r) {
    const uint32_t shift = 32 - width;
    // I' = init aligned to the top of 32 bits (bits at or above the width drop
    // out), placed over the first 32 message bits.
    const Vec128 initTop = simd::makeVec(operandOf(init << shift), 0);
    if (len < 16) return shortCrc(src, len, initTop, r, shift);
    if (len < 256) return reduceToCrc(singleLaneFold(simd::loadBigEndian(src) ^ initTop, src, len, 16, r), r, shift);
    const size_t p = len / 128 * 128;
    return reduceToCrc(singleLaneFold(eightLaneFold(src, len, initTop, r), src, len, p, r), r, shift);
}

}  // namespace lum
