// Carry-less folding core of the fixed CRCs: a 128-bit accumulator congruent,
// modulo P', to the message bits consumed so far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crc_std/std_crc.h"
#include "gf2/clmul.h"

namespace lum {

using simd::Vec128;

// The row's constants packed as the carry-less multiply wants them.
struct FoldKeys {
    Vec128 fold;     // lo: K128, hi: K192
    Vec128 reduce;   // lo: K96,  hi: K64
    Vec128 barrett;  // lo: mu,   hi: P'
    const BlockAdvance* advance;  // the row's own, loaded when a lane needs one
    uint32_t finalShift;

    explicit FoldKeys(const StdCrc& crc)
        : fold(simd::makeVec(crc.fold.k192, crc.fold.k128)),
          reduce(simd::makeVec(crc.fold.k64, crc.fold.k96)),
          barrett(simd::makeVec(crc.fold.aligned, crc.fold.mu)),
          advance(crc.fold.advance),
          finalShift(32 - crc.width) {}
};

// The pair that moves a value on by `blocks` (0..kFoldLanes): lo x^(128m), hi x^(128m + 64).
inline Vec128 advanceKey(const FoldKeys& keys, size_t blocks) {
    static_assert(sizeof(BlockAdvance) == 16 && offsetof(BlockAdvance, high) == 8);
    return simd::loadUnaligned(reinterpret_cast<const uint8_t*>(&keys.advance[blocks]));
}

// V moved on by the blocks that `key` stands for, still below 2^128.
inline Vec128 advanceBlocks(Vec128 v, Vec128 key) { return simd::clmulFold(v, key); }

// A * x^128 + B: the halves of A move on by x^128 (low) and x^192 (high).
inline Vec128 foldStep(Vec128 a, Vec128 block, const FoldKeys& keys) { return advanceBlocks(a, keys.fold) ^ block; }

// A * x^(8r) + T for the last r bytes (1..15). `last16` is the big-endian
// 16-byte read that ends at the last message byte: its low r bytes are T.
inline Vec128 partialFold(Vec128 a, Vec128 last16, uint32_t r, const FoldKeys& keys) {
    const simd::SplitAt128 split = simd::shiftInLastBytes(a, last16, r);
    return foldStep(split.high, split.low, keys);
}

// The n-bit CRC of a 128-bit value R: R * x^n mod P.
inline uint32_t finalReduce(Vec128 r, const FoldKeys& keys) {
    // R * x^32, below 2^96: the high half by x^96, the low half moved up 32 bits.
    const Vec128 r1 = simd::clmulHiLo(r, keys.reduce) ^ _mm_slli_si128(_mm_move_epi64(r), 4);
    // Below 2^64: bits 95..64 by x^64.
    const Vec128 r2 = simd::clmulHiHi(r1, keys.reduce) ^ _mm_move_epi64(r1);
    return simd::barrettRemainder(r2, keys.barrett) >> keys.finalShift;
}

}  // namespace lum
