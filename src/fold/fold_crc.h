// The finish of a CRC by folding and the kernels' common road: the last bytes
// folded in, the reduction of a 128-bit value to the CRC, and the whole blocks
// through a walk of one vector type (each kernel file instantiates walkAndFinish).
#pragma once

// Tuning: helpers always_inline, loops unrolled, as in the walk
// (docs/tuning.md#always-inline, docs/tuning.md#unroll).

#include <cstddef>
#include <cstdint>

#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"
#include "gf2/instruction_set.h"

namespace lum::fold::inline LUM_ISA {

// K64 low and K96 high, the order a record keeps them in, so that one
// zero-extending load reads both.
inline Block reduceKeys(const ReduceConstants& c) { return simd::makeVec(c.k96, c.k64); }

// R * x^d for a 128-bit R and P' of degree d, congruent modulo P'. For d =
// 32, below 2^96: the high half by x^96, the low half moved up 32 bits.
inline Block blockTimesXd(Block r, const ReduceConstants& c) {
    return simd::clmulHiHi(r, reduceKeys(c)) ^ simd::lowHalfTimesX32(r);
}
// For d = 64: the high half by x^128, the low half moved up 64 bits; reversed,
// the high terms' half is the low one, and the low terms' moves down.
template <BitOrder kOrder>
inline Block blockTimesXd(Block r, const Reduce64<kOrder>& c) {
    if constexpr (kOrder == BitOrder::kLsbFirst) {
        return simd::clmulLoLo(r, simd::fromLowWord(c.timesX128)) ^ simd::highHalfDown(r);
    }
    return simd::clmulHiLo(r, simd::fromLowWord(c.timesX128)) ^ simd::lowHalfUp(r);
}

// W * x^32 mod P' for the 64-bit W in the low half of w, in two products:
// q = floor(W * floor(x^96 / P') / x^64) is the quotient, and since the x^64
// term of floor(x^96 / P') gives W itself, q = W + the high half of W * muOf96.
// The remainder is the low 32 bits of q * P': W * x^32 has none.
inline uint32_t wordTimesX32Remainder(Block w, const ReduceConstantsWith96& c) {
    const Block keys = simd::makeVec(c.aligned & 0xFFFFFFFF, c.muOf96);
    const Block q = w ^ simd::highHalfDown(simd::clmulLoLo(w, keys));
    return simd::lowWord32(simd::clmulLoHi(q, keys));
}

// The n-bit CRC of R from T = R * x^32 (below 2^96): T mod P' shifted down by
// 32 - n is R * x^n mod P. With x^96's quotient, T = H * x^32 + L reduces as
// H * x^32 mod P' + L; without, bits 95..64 of T by x^64 bring it below 2^64
// and the Barrett step of x^64's quotient gives T mod P'.
inline uint32_t reduceTimesXdToCrc(Block t, const ReduceConstantsWith96& c) {
    return (wordTimesX32Remainder(simd::down32(t), c) ^ simd::lowWord32(t)) >> c.shift;
}
inline uint32_t reduceTimesXdToCrc(Block t, const ReduceConstants& c) {
    const Block word = simd::clmulHiLo(t, reduceKeys(c)) ^ simd::lowHalf(t);
    return simd::barrettRemainder(word, simd::makeVec(c.aligned, c.mu)) >> c.shift;
}

// A degree-64 P' = P * x^(64 - n): T mod P', the register word of the CRC
// (the CRC times x^(64 - n), or reversed the CRC in the low n bits), by
// Barrett's q = floor(T_hi * (x^64 + mu) / x^64) and T + q * P'. Reversed,
// each product carries an extra x, which the keys' dropped constant terms
// absorb; P's own constant term comes back as q itself (polyHasOne).
template <BitOrder kOrder>
inline uint64_t reduceTimesXdToCrc(Block t, const Reduce64<kOrder>& c) {
    const Block keys = simd::makeVec(c.poly, c.mu);
    if constexpr (kOrder == BitOrder::kLsbFirst) {
        const Block q = simd::clmulLoLo(t, keys);
        return simd::highWord(t ^ simd::clmulLoHi(q, keys)) ^ (simd::lowWord(q) & c.polyHasOne);
    }
    const Block q = simd::highHalfDown(t ^ simd::clmulHiLo(t, keys));
    return simd::lowWord(t ^ simd::clmulLoHi(q, keys));
}

// The n-bit CRC of a 128-bit value R: R * x^n mod P.
template <typename Constants>
inline auto reduceToCrc(Block r, const Constants& c) {
    return reduceTimesXdToCrc(blockTimesXd(r, c), c);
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

// A * x^(8r) + T, T the low r bytes (1..15) of `next16`, as one block: with
// A the first 16 message bytes and next16 the 16 from byte r on, the first
// 16 + r bytes.
template <typename Keys>
Block partialFold(Block a, Block next16, size_t r, const Keys& keys) {
    const simd::SplitAt128 split = simd::shiftInLastBytesOf<Keys::kBitOrder>(a, next16, r);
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
        acc = Vector128::fold(acc, step, Vector128::load<Keys::kBitOrder>(src + 16 * block));
    }
    return acc;
}

// The CRC of src[0..n), n >= 17, with its first 16 bytes replaced by `first`,
// from `foldWhole(from, head)`: the whole blocks of src[from..n) with the
// first replaced by `head`, folded and times x^d (fold_engine.h). The blocks
// are counted back from the last byte, so that they end with it: the
// r = n mod 16 bytes before them join the first block in one fold, and no
// block is left to fold in after the walk. Reads stay inside the message:
// the caller's first 16 bytes, the block at src + r, and the whole blocks.
template <typename Keys, typename FoldWhole>
[[gnu::always_inline]] inline typename Keys::Crc finishWithWalk(const uint8_t* src, size_t n, Block first, const Keys& keys,
                                                      FoldWhole foldWhole) {
    // A walk of its own for blocks that start at the first byte: with the
    // offset a constant it runs a few instructions fewer, which made 256 and
    // 512 bytes at 512 bits 3 to 5 % faster.
    const size_t r = n % 16;
    const Block timesXd =
        r == 0 ? foldWhole(0, first)
               : foldWhole(r, partialFold(first, simd::loadBlock<Keys::kBitOrder>(src + r), r, keys));
    return reduceTimesXdToCrc(timesXd, keys.reduce());
}

// The walks take at least this many bytes of whole blocks.
inline constexpr size_t kLeastWalkBytes = kFewestKernelBytes / 16 * 16;

// The whole blocks of src[0..end) through a walk of V registers with kAcc
// accumulators. With kPasses, end is at least those registers, and passes
// may run; without, end is below two passes, none runs, and the walk is
// halved while end is short of its registers (only the counts that some end
// at least kLeastWalkBytes long can need are built). The full walk is laid
// out first: at 512 bits that made 256 bytes a cycle faster, where the
// library is closest to its peers, and 128 bytes a cycle slower.
template <typename V, size_t kAcc, bool kTimesXd, bool kPasses, typename Keys>
[[gnu::always_inline]] inline Block walkWithRegisters(const uint8_t* src, size_t end, Block first, const Keys& keys) {
    using W = Walk<V, Keys>;
    if constexpr (!kPasses && kAcc > 1 && kAcc * W::kRegBytes > kLeastWalkBytes) {
        if (end < kAcc * W::kRegBytes) [[unlikely]] {
            return walkWithRegisters<V, kAcc / 2, kTimesXd, false>(src, end, first, keys);
        }
    }
    return W::template wholeBlocks<kAcc, kTimesXd, kPasses>(src, end, first, keys);
}

// The CRC as finishWithWalk gives it, the whole blocks through a walk of V
// registers: with kPasses, for n from kShortWalkBelow on (at 128 bits, any
// n a kernel is handed), four accumulators; without, for n below, four from
// four registers of blocks on, two from two, one from one. The kernel files
// instantiate it for their vector type.
template <typename V, bool kPasses, typename Keys>
[[gnu::always_inline]] inline typename Keys::Crc walkAndFinish(const uint8_t* src, size_t n, Block first, const Keys& keys) {
    static_assert(V::kBlocks * 16 <= kLeastWalkBytes, "a register of whole blocks from the first length on");
    const auto walk = [&](size_t from, Block head) __attribute__((always_inline)) {
        // The wide lanes take x^d with their keys; a single lane takes it after.
        constexpr bool kInLanes = V::kBlocks > 1;
        const Block folded = walkWithRegisters<V, kWalkRegisters, kInLanes, kPasses>(src + from, n - from, head, keys);
        return kInLanes ? folded : blockTimesXd(folded, keys.reduce());
    };
    return finishWithWalk(src, n, first, keys, walk);
}

}  // namespace lum::fold::inline LUM_ISA
