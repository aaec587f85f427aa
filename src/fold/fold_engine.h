// The carry-less folding engine: one walk over the whole 16-byte blocks of a
// message, written once for every vector type (128, 256 and 512 bits, and a
// software model in the tests) and every source of constants (fold_keys.h),
// and the finish around it: the leading bytes, the reduction, the store.
//
// The algebra, once for all of its callers:
// - P' = P * x^(d - n) is the CRC's polynomial aligned to degree d: 32 for the
//   keys of the library's own CRCs, 64 for a wide key table, which serves
//   every width to 64. A block read big-endian is a polynomial of degree below
//   128; blocks B_0 .. B_{k-1} are the message M = sum of B_i * x^(128 (k - 1 - i)).
// - LSB-first, a block is read as it lies, which holds its polynomial bit
//   reversed, and so does every value below; the product of two reversed
//   64-bit words is the reversed product times x, so each key is x^(e - 1)
//   reversed where MSB-first has x^e, and a block's low half, which holds its
//   high terms, takes the key of the high half.
// - Invariant: every 128-bit lane of every accumulator holds a value below
//   2^128 that is congruent modulo P' to the blocks it has taken, as a message
//   that ends with the last block it took.
// - Moving a lane V on by m blocks, V * x^(128m), is V.lo * K_lo + V.hi * K_hi
//   with K_lo = x^(128m) and K_hi = x^(128m + 64) modulo P' (a KeyPair): two
//   carry-less products, each below 2^128. Taking the next block B is then
//   one XOR: the lane now ends at B.
// - Lanes: kAcc registers of W lanes each take consecutive blocks, register j
//   lane i the block kAcc*W*t + W*j + i in pass t, so that no product waits on
//   another. A pass moves every lane on by kAcc*W blocks.
// - Combination: two values ending at blocks p < q add up, once the first is
//   moved on by q - p blocks, to one value ending at q. The registers combine
//   into one, its lanes move on to the last block and add up to one block;
//   where every key is compiled in and no block is left over, every lane of
//   every register moves straight on to the last block instead, one step of
//   independent products.
// - What is left over: whole registers join the run of registers to combine
//   where the keys reach that far, else go to the first accumulators (the
//   order of the registers then starts further on); fewer blocks than a
//   register's lanes come in as a register read to end at the last whole
//   block, with the lanes before them zero, once the combined register has
//   moved on by their number.
// - Reduction: the CRC of a 128-bit R is R * x^n mod P = (R * x^d mod P') /
//   x^(d - n). Its first step, R * x^d, can ride on the lanes' last move: keys
//   x^(128m + d) and x^(128m + 64 + d) give each lane's share of R * x^d
//   directly (kTimesXd). For d = 32 a value below 2^96 then reduces in two
//   products with floor(x^96 / P'), which compiled sources carry, or in three
//   with floor(x^64 / P') alone, as a caller's record has; for d = 64 the
//   128-bit value reduces by Barrett's two products, and its remainder is the
//   register word itself.
// The finish (below the walk) folds in the leading bytes and ends the reduction.
#pragma once

// Tuning: every helper is always_inline and every loop over registers unrolled,
// so that a kernel is one function without frames (docs/tuning.md#always-inline,
// docs/tuning.md#unroll).

#include <cstddef>
#include <cstdint>
#include <utility>

#include "fold/fold_kernels.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"
#include "gf2/instruction_set.h"

namespace lum::fold::inline LUM_ISA {

// Streams from memory are fetched this far ahead of the fold loops: the
// hardware prefetcher alone falls short of their rate. The hint is
// non-temporal, so that a message read once does not push other data out.
// 4 KiB ahead serves every width (see docs/tuning.md#prefetch).
inline constexpr size_t kPrefetchDistance = 4096;

// Calls pass(p) for p = start, start + kBytes, ... while p + kBytes <= end,
// and returns where it stopped. Passes with kDistance bytes of message
// still ahead first fetch the lines read that far on; which passes do is
// settled once, before the loops, not in every pass.
template <size_t kBytes, size_t kDistance, typename Pass>
[[gnu::always_inline]] inline size_t runPasses(const uint8_t* src, size_t start, size_t end, Pass pass) {
    size_t p = start;
    if constexpr (kBytes % 64 == 0) {
        if (end >= kDistance + kBytes) {
            for (const size_t lastFetching = end - kDistance - kBytes; p <= lastFetching; p += kBytes) {
#pragma GCC unroll 4
                for (size_t line = 0; line < kBytes; line += 64) __builtin_prefetch(src + p + kDistance + line, 0, 0);
                pass(p);
            }
        }
    }
    for (; p + kBytes <= end; p += kBytes) pass(p);
    return p;
}

// Calls f(std::integral_constant<size_t, i>) for the one i < kCount equal to
// `value`: a run-time count turned into a constant of its own copy of code.
template <size_t kCount, typename F>
[[gnu::always_inline]] inline auto withConstant(size_t value, F f) {
    return [&]<size_t... i>(std::index_sequence<i...>) __attribute__((always_inline)) {
        decltype(f(std::integral_constant<size_t, 0>{})) out{};
        static_cast<void>(((value == i ? (out = f(std::integral_constant<size_t, i>{}), true) : false) || ...));
        return out;
    }
    (std::make_index_sequence<kCount>{});
}

template <typename V, typename Keys>
struct Walk {
    using Reg = typename V::Reg;
    using Block = typename V::Block;
    static constexpr size_t kRegBytes = 16 * V::kBlocks;
    static constexpr size_t kFetchAhead = kPrefetchDistance;

    static Reg load(const uint8_t* p) { return V::template load<Keys::kBitOrder>(p); }

    // n registers held by value (vector types lose their attributes as
    // template arguments, so no std::array of them).
    template <size_t n>
    struct Regs {
        Reg at[n];
        Reg& operator[](size_t i) { return at[i]; }
        const Reg& operator[](size_t i) const { return at[i]; }
    };

    template <size_t kBlocks>
    static Reg key(const Keys& keys) {
        // A record's pair of powers is one load, moved into place in the register.
        if constexpr (V::kBlocks > 1 && kBlocks != 0 && requires { keys.template advanceWords<kBlocks>(); }) {
            return V::broadcastOperandsOf(keys.template advanceWords<kBlocks>());
        }
        return V::broadcast(keys.template advance<kBlocks>());
    }

    // Whether n consecutive registers combine in one step: the keys reach
    // every distance among them.
    template <size_t n>
    static constexpr bool kCombinesFlat = (n - 1) * V::kBlocks <= Keys::kLongestAdvance;

    // Registers c[0..n), consecutive and c[n - 1] the last, as one register
    // ending where c[n - 1] ends: each moved on in one step while the keys
    // allow (compiled keys always do), else pairs half the run apart first.
    template <size_t n>
    static Reg combine(const Regs<n>& c, const Keys& keys) {
        if constexpr (n == 1) {
            return c[0];
        } else if constexpr (kCombinesFlat<n>) {
            Reg sum = c[n - 1];
            [&]<size_t... i>(std::index_sequence<i...>) __attribute__((always_inline)) {
                ((sum = V::fold(c[i], key<(n - 1 - i) * V::kBlocks>(keys), sum)), ...);
            }
            (std::make_index_sequence<n - 1>{});
            return sum;
        } else {
            static_assert(n % 2 == 0, "pairs half the run apart");
            Regs<n / 2> half;
            const Reg apart = key<(n / 2) * V::kBlocks>(keys);
#pragma GCC unroll 8
            for (size_t i = 0; i < n / 2; ++i) half[i] = V::fold(c[i], apart, c[i + n / 2]);
            return combine(half, keys);
        }
    }

    // The kExtra (fewer than kAcc) whole registers after the last pass join
    // the run of accumulators where the keys reach them all, so that every
    // product of the combination is independent of the others; else they go
    // to the first accumulators, and the run then starts at acc[kExtra].
    // The accumulators come by value: with their address taken they would
    // live on the stack.
    template <size_t kExtra, size_t kAcc>
    static Reg takeExtraAndCombine(Regs<kAcc> acc, const uint8_t* at, Reg stride, const Keys& keys) {
        if constexpr (kCombinesFlat<kAcc + kExtra>) {
            Regs<kAcc + kExtra> run;
#pragma GCC unroll 8
            for (size_t i = 0; i < kAcc; ++i) run[i] = acc[i];
#pragma GCC unroll 8
            for (size_t j = 0; j < kExtra; ++j) run[kAcc + j] = load(at + j * kRegBytes);
            return combine(run, keys);
        } else {
#pragma GCC unroll 8
            for (size_t j = 0; j < kExtra; ++j) acc[j] = V::fold(acc[j], stride, load(at + j * kRegBytes));
            Regs<kAcc> run;
#pragma GCC unroll 8
            for (size_t i = 0; i < kAcc; ++i) run[i] = acc[(kExtra + i) % kAcc];
            return combine(run, keys);
        }
    }

    // `left` (1 to kBlocks - 1) blocks that end at `end`: the register moves
    // on by their number and takes them, read as a register ending at `end`.
    static Reg takeLastBlocks(Reg v, const uint8_t* end, size_t left, const Keys& keys) {
        const Reg last = V::template loadLastBlocks<Keys::kBitOrder>(end - kRegBytes, left);
        return withConstant<V::kBlocks>(
            left, [&](auto m) __attribute__((always_inline)) {
                constexpr size_t kBlocks = decltype(m)::value;
                if constexpr (kBlocks == 0) {
                    return v;  // never asked for: left is at least 1
                } else {
                    return V::fold(v, key<kBlocks>(keys), last);
                }
            });
    }

    template <bool kTimesXd, size_t kBlocks>
    [[gnu::always_inline]] static KeyPair laneKey(const Keys& keys) {
        if constexpr (kTimesXd) {
            return keys.template advanceTimesXd<kBlocks>();
        } else {
            return keys.template advance<kBlocks>();
        }
    }

    // The keys that move lane i of a register on by kBlocks - 1 - i + kAfter
    // blocks (times x^d with kTimesXd); with kHighFirst, each lane's pair
    // swapped, the high key in the low word.
    template <bool kTimesXd, size_t kAfter, bool kHighFirst = false>
    [[gnu::always_inline]] static Reg laneKeysToEnd(const Keys& keys) {
        // A caller's record holds these keys side by side: one load and a permute.
        if constexpr (kTimesXd && kAfter == 0 && !kHighFirst && requires { keys.timesX32Run(); }) {
            return V::laneKeysOfRun(keys.timesX32Run());
        }
        KeyPair lanes[V::kBlocks];
        [&]<size_t... i>(std::index_sequence<i...>) __attribute__((always_inline)) {
            ((lanes[i] = laneKey<kTimesXd, V::kBlocks - 1 - i + kAfter>(keys)), ...);
        }
        (std::make_index_sequence<V::kBlocks>{});
        if constexpr (kHighFirst) {
            for (KeyPair& pair : lanes) pair = {pair.high, pair.low};
        }
        return V::laneKeys(lanes);
    }

    // Every lane of v moved on by kBlocks - 1 - i + kAfter blocks, plus `add`
    // if given. Compiled keys come as two constants, one for each product,
    // which the products then read as operands: a load fewer for each
    // register (256 bytes at 512 bits: four instructions fewer, 3 to 8 % faster).
    template <bool kTimesXd, size_t kAfter, typename... Add>
    [[gnu::always_inline]] static Reg moveLanesToEnd(Reg v, const Keys& keys, Add... add) {
        if constexpr (Keys::kKeysInCode) {
            return V::foldHalves(v, laneKeysToEnd<kTimesXd, kAfter>(keys), laneKeysToEnd<kTimesXd, kAfter, true>(keys),
                                 add...);
        } else {
            return V::fold(v, laneKeysToEnd<kTimesXd, kAfter>(keys), add...);
        }
    }

    // Lane i moves on by kBlocks - 1 - i blocks, to the last one, and the
    // lanes add up. With kTimesXd each lane's keys also take the reduction's
    // first step: the sum is congruent to the blocks times x^d.
    template <bool kTimesXd>
    [[gnu::always_inline]] static Block toBlock(Reg v, const Keys& keys) {
        if constexpr (V::kBlocks == 1 && !kTimesXd) {
            return V::sumLanes(v);
        } else {
            return allToBlock<kTimesXd>(Regs<1>{{v}}, keys);
        }
    }

    // Registers c[0..n), consecutive, every lane moved straight on to the last
    // block of c[n - 1] and all added up (with kTimesXd, times x^d): no
    // product waits on another. toBlock is the case of one register.
    template <bool kTimesXd, size_t n>
    [[gnu::always_inline]] static Block allToBlock(const Regs<n>& c, const Keys& keys) {
        Reg sum = moveLanesToEnd<kTimesXd, 0>(c[n - 1], keys);
        [&]<size_t... j>(std::index_sequence<j...>) __attribute__((always_inline)) {
            ((sum = moveLanesToEnd<kTimesXd, (n - 1 - j) * V::kBlocks>(c[j], keys, sum)), ...);
        }
        (std::make_index_sequence<n - 1>{});
        return V::sumLanes(sum);
    }

    // The whole blocks of src[0..end), with block 0 replaced by `first` (the
    // caller's masked or initialised block): a 128-bit value congruent to them
    // (with kTimesXd, to them times x^d). end is a multiple of 16
    // and at least kAcc registers, and with kPasses false below two passes, so
    // that no pass runs; every read lies in src[0..end).
    template <size_t kAcc, bool kTimesXd = false, bool kPasses = true>
    [[gnu::always_inline]] static Block wholeBlocks(const uint8_t* src, size_t end, Block first, const Keys& keys) {
        constexpr size_t kPassBytes = kAcc * kRegBytes;
        Regs<kAcc> acc;
#pragma GCC unroll 8
        for (size_t j = 0; j < kAcc; ++j) acc[j] = load(src + j * kRegBytes);
        acc[0] = V::replaceFirstBlock(acc[0], first);
        const Reg stride = key<kAcc * V::kBlocks>(keys);
        size_t p = kPassBytes;
        if constexpr (kPasses) {
            p = runPasses<kPassBytes, kFetchAhead>(
                src, p, end, [&](size_t at) __attribute__((always_inline)) {
#pragma GCC unroll 8
                    for (size_t j = 0; j < kAcc; ++j) acc[j] = V::fold(acc[j], stride, load(src + at + j * kRegBytes));
                });
        }
        // Every lane straight to the end, where the keys reach any distance.
        if constexpr (Keys::kLongestAdvance == kAnyAdvance && V::kBlocks > 1) {
            if (p == end) return allToBlock<kTimesXd>(acc, keys);
        }
        const size_t extra = (end - p) / kRegBytes;
        Reg v = withConstant<kAcc>(
            extra, [ acc, at = src + p, stride, &keys ](auto e) __attribute__((always_inline)) {
                return takeExtraAndCombine<decltype(e)::value>(acc, at, stride, keys);
            });
        p += extra * kRegBytes;
        if constexpr (V::kBlocks > 1) {
            if (p != end) v = takeLastBlocks(v, src + end, (end - p) / 16, keys);
        }
        return toBlock<kTimesXd>(v, keys);
    }
};

}  // namespace lum::fold::inline LUM_ISA

// The finish of a CRC by folding and the kernels' common road: the last bytes
// folded in, the reduction of a 128-bit value to the CRC, and the whole blocks
// through a walk of one vector type (each kernel file instantiates walkAndFinish).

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

// The CRC of src[0..n), n >= kFoldFrom, with its first 16 bytes replaced by `first`,
// from `foldWhole(from, head)`: the whole blocks of src[from..n) with the
// first replaced by `head`, folded and times x^d (fold_engine.h). The blocks
// are counted back from the last byte, so that they end with it: the
// r = n mod 16 bytes before them join the first block in one fold, and no
// block is left to fold in after the walk. Reads stay inside the message:
// the caller's first 16 bytes, the block at src + r, and the whole blocks.
template <typename Keys, typename FoldWhole>
[[gnu::always_inline]] inline typename Keys::Crc finishWithWalk(const uint8_t* src, size_t n, Block first,
                                                                const Keys& keys, FoldWhole foldWhole) {
    // A walk of its own for blocks that start at the first byte: with the
    // offset a constant it runs a few instructions fewer, which made 256 and
    // 512 bytes at 512 bits 3 to 5 % faster.
    const size_t r = n % 16;
    const Block timesXd = r == 0 ? foldWhole(0, first)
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
[[gnu::always_inline]] inline typename Keys::Crc walkAndFinish(const uint8_t* src, size_t n, Block first,
                                                               const Keys& keys) {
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
