// A CRC by folding, as its callers use it: the whole blocks through the widest
// walk the length and the process allow, the last bytes folded in, and the
// reduction of the 128-bit value to the CRC.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/fold_keys.h"
#include "fold/fold_width.h"
#include "fold/vec128.h"
#include "lumee9.h"

namespace lum::fold {

// The n-bit CRC of a 128-bit value R: R * x^n mod P, which is R * x^32 mod P'
// shifted down by 32 - n.
inline uint32_t reduceToCrc(Block r, const ReduceConstants& c) {
    const Block keys = simd::makeVec(c.k64, c.k96);
    // R * x^32, below 2^96: the high half by x^96, the low half moved up 32 bits.
    const Block r1 = simd::clmulHiLo(r, keys) ^ simd::lowHalfTimesX32(r);
    // Below 2^64: bits 95..64 by x^64.
    const Block r2 = simd::clmulHiHi(r1, keys) ^ simd::lowHalf(r1);
    return simd::barrettRemainder(r2, simd::makeVec(c.aligned, c.mu)) >> c.shift;
}

// The CRC of a 64-bit W in the low half of w, W = CRC * x^(32 - n) mod P' once reduced.
inline uint32_t reduceWordToCrc(Block w, const ReduceConstants& c) {
    return simd::barrettRemainder(w, simd::makeVec(c.aligned, c.mu)) >> c.shift;
}

// A * x^128 + B: the halves of A move on by x^128 (low) and x^192 (high).
template <typename Keys>
Block foldStep(Block a, Block b, const Keys& keys) {
    return Vector128::fold(a, Vector128::broadcast(keys.template advance<1>()), b);
}

// A * x^(8r) + T for the last r bytes (1..15). `last16` is the big-endian
// 16-byte read that ends at the last message byte: its low r bytes are T.
template <typename Keys>
Block partialFold(Block a, Block last16, size_t r, const Keys& keys) {
    const simd::SplitAt128 split = simd::shiftInLastBytes(a, last16, r);
    return foldStep(split.high, split.low, keys);
}

using simd::blockMask;

// The whole blocks of src[0..end), end a multiple of 16 and at most eight
// blocks, block 0 replaced by `first`: one accumulator, block by block,
// costs fewer instructions there; with the bound known, the loop unrolls
// into straight code with no back edge.
inline constexpr size_t kMostFewBlocks = 8;
template <typename Keys>
[[gnu::always_inline]] inline Block foldFewBlocks(const uint8_t* src, size_t end, Block first, const Keys& keys) {
    const Block step = Vector128::broadcast(keys.template advance<1>());
    Block acc = first;
#pragma GCC unroll 8
    for (size_t block = 1; block < kMostFewBlocks; ++block) {
        if (16 * block >= end) break;
        acc = Vector128::fold(acc, step, Vector128::load(src + 16 * block));
    }
    return acc;
}

// The CRC of src[0..n), n >= 17, with block 0 replaced by `first` and the
// last byte ANDed with `lastMask`, from `foldWhole(end)`, the fold of the
// whole blocks of src[0..end). Reads stay inside the message: whole blocks
// from the start, then, unless the blocks end at the last byte and it keeps
// all its bits, one 16-byte read ending at the last byte.
template <typename Keys, typename FoldWhole>
[[gnu::always_inline]] inline uint32_t crcByFolding(const uint8_t* src, size_t n, uint8_t lastMask, const Keys& keys,
                                                    FoldWhole foldWhole) {
    const size_t r = n % 16;
    // Whole blocks up to the final 16-byte read, or to the end. One call of
    // foldWhole, so that it is inlined.
    const bool blocksEndTheMessage = r == 0 && lastMask == 0xFF;
    const Block acc = foldWhole(blocksEndTheMessage ? n : n - (r == 0 ? 16 : r));
    if (blocksEndTheMessage) return reduceToCrc(acc, keys.reduce());
    // Holds the last byte; with r = 0 it is the last whole block, else it
    // overlaps bytes already folded and only its low r bytes are new.
    const Block last16 = simd::loadBigEndian(src + n - 16) & blockMask(0xFF, lastMask);
    const Block all = r == 0 ? foldStep(acc, last16, keys) : partialFold(acc, last16, r, keys);
    return reduceToCrc(all, keys.reduce());
}

// The CRC as crcByFolding gives it, the whole blocks through a walk of V
// registers: four accumulators from four registers of blocks on, two from
// two, one from one, and below a register the few-block loop. The kernel
// files instantiate it for their vector type.
template <typename V, typename Keys>
[[gnu::always_inline]] inline uint32_t crcByWalk(const uint8_t* src, size_t n, Block first, uint8_t lastMask,
                                                  const Keys& keys) {
    using W = Walk<V, Keys>;
    return crcByFolding(src, n, lastMask, keys, [&](size_t end) __attribute__((always_inline)) {
        if (end >= 4 * W::kRegBytes) return W::template foldWholeBlocks<4>(src, end, first, keys);
        if (end >= 2 * W::kRegBytes) return W::template foldWholeBlocks<2>(src, end, first, keys);
        if (end >= W::kRegBytes) return W::template foldWholeBlocks<1>(src, end, first, keys);
        return foldFewBlocks(src, end, first, keys);
    });
}

// Stores the CRC of src[0..n), n >= 17, block 0 replaced by `first`, the
// last byte ANDed with `lastMask`, and returns lumStatusOk: through the
// widest walk that pays at this length and that the process allows, each
// reached by a jump; short messages inline. Until the width is decided a
// kernel of its own decides it and folds at 128 bits, so that this code
// calls nothing and keeps no frame; every width gives the same CRC.
template <typename Keys>
[[gnu::always_inline]] inline LumStatus foldCrc(const uint8_t* src, size_t n, Block first, uint8_t lastMask,
                                                const Keys& keys, uint32_t* crcOut) {
    if (n >= kWideFrom) {
        switch (cachedFoldWidth()) {
            case FoldWidth::k512:
                if constexpr (kWideWalks) return foldCrc512(src, n, first, lastMask, keys, crcOut);
                break;
            case FoldWidth::k256:
                if constexpr (kWideWalks) return foldCrc256(src, n, first, lastMask, keys, crcOut);
                break;
            case FoldWidth::k128:
                break;
            case FoldWidth::kUnknown:
                return foldCrcDecidingWidth(src, n, first, lastMask, keys, crcOut);
        }
    }
    static_assert(k128LanesFrom <= 16 * kMostFewBlocks, "below the 128-bit kernel, few blocks");
    if (n >= k128LanesFrom + 16) return foldCrc128(src, n, first, lastMask, keys, crcOut);
    *crcOut = crcByFolding(
        src, n, lastMask,
        keys, [&](size_t end) __attribute__((always_inline)) { return foldFewBlocks(src, end, first, keys); });
    return lumStatusOk;
}

}  // namespace lum::fold
