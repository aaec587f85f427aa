// The folding engine's front door: what a client calls, and the road from it.
//
//   dispatchByWidth(src, n, first, keys, crcOut)   n >= kFoldFrom (17): stores the CRC,
//                                                  returns lumStatusOk
//   foldBelowKernels(src, n, first, keys)          the same below kKernelFrom<Keys>,
//                                                  inline: returns the CRC
//     keys: CompiledKeys<P> for a polynomial of compiled_polys.h (every key a
//           constant of the build), RecordKeys{record, 32 - width} for a
//           caller's optimised-polynomial record, or WideKeys<order>{table}
//           for any polynomial of width 1 to 64 in either bit order, its
//           table filled once by fillWideKeys (fold_keys.h)
//     first: the first 16 bytes as a block of the keys' bit order
//           (simd::loadBlock), which the caller may have masked or put its
//           initial value or register over
//     crcOut: the CRC (uint32_t) or, for a wide table, the register word
//   for a client's own short paths, the finish's reductions (fold_engine.h):
//   reduceToCrc, reduceTimesXdToCrc, wordTimesX32Remainder, reduceWordToCrc,
//   with keys.reduce()
//
// The road, one layer per role:
//   dispatch by width  dispatchByWidth and kernelFor, here, with the kernels'
//                      lengths of fold_kernels.h
//   kernel             kernel128 (kernel_pclmul.cpp), kernel256[Short]
//                      (kernel_vpclmul_avx2.cpp), kernel512[Short]
//                      (kernel_vpclmul_avx512.cpp), each file compiled for its
//                      instructions alone, all declared in fold_kernels.h
//   finish             walkAndFinish, finishWithWalk (fold_engine.h): the leading
//                      bytes, the walk, the reduction
//   walk               walkWithRegisters, Walk::wholeBlocks (fold_engine.h)
//                      over Vector128, Vector256 or Vector512 (vec128.h,
//                      vec256.h, vec512.h; primitives in vec128_<arch>.h)
// Each unit's inline code lives in the namespace of its instruction set
// (gf2/instruction_set.h); only key sources and blocks cross between them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/fold_keys.h"
#include "gf2/instruction_set.h"
#include "lumee9.h"

namespace lum::fold {

// The widest vector the folding engine may use in this process: decided once,
// from the processor, the operating system and LUM_DISABLE_FEATURES
// (fold_width.cpp, fold_width_<arch>.cpp).

enum class FoldWidth : uint8_t {
    kUnknown = 0,  // not decided yet
    k128 = 1,      // PCLMULQDQ (x86-64), PMULL (AArch64)
    k256 = 2,      // VPCLMULQDQ with AVX2, YMM state saved
    k512 = 3,      // VPCLMULQDQ with AVX-512 F, BW and VL, ZMM and opmask state saved
};

// What the processor and the operating system allow, before any setting.
FoldWidth widestSupportedFoldWidth();
// That width, capped by the names in a LUM_DISABLE_FEATURES list (may be null).
FoldWidth cappedFoldWidth(FoldWidth supported, const char* disabledList);

// The width allowed, decided once and kept in the cache below.
FoldWidth decideFoldWidth();

// The one value the engine keeps between calls. Racing first callers compute
// the same answer, so a relaxed load and store are enough; it never changes a result.
inline constinit std::atomic<FoldWidth> allowedFoldWidthCache{FoldWidth::kUnknown};

// The width as decided so far: kUnknown until the first decision.
inline FoldWidth cachedFoldWidth() { return allowedFoldWidthCache.load(std::memory_order_relaxed); }

inline FoldWidth allowedFoldWidth() {
    const FoldWidth width = cachedFoldWidth();
    return width != FoldWidth::kUnknown ? width : decideFoldWidth();
}

// What a folding call of n >= kFoldFrom bytes runs: the few blocks inline, or one
// of the kernels of fold_kernels.h.
enum class Kernel : uint8_t { kFewBlocks, k128, kDecidingWidth, k256Short, k256, k512Short, k512 };

}  // namespace lum::fold

namespace lum::fold::inline LUM_ISA {

// The kernel for n >= kFoldFrom bytes at a fold width: a pure function of the two,
// so that a table can pin it. The widest first: one comparison reaches it,
// and its flags the next. Until the width is decided a kernel of its own
// decides it and folds at 128 bits.
template <typename Keys>
constexpr Kernel kernelFor(FoldWidth width, size_t n) {
    if (n >= kWideFrom<Keys>) {
        if (kWideWalks && width > FoldWidth::k256) return n < kShortWalkBelow<64> ? Kernel::k512Short : Kernel::k512;
        if (kWideWalks && width == FoldWidth::k256) return n < kShortWalkBelow<32> ? Kernel::k256Short : Kernel::k256;
        if (width == FoldWidth::kUnknown) return Kernel::kDecidingWidth;
    }
    return n >= k128WalkFrom ? Kernel::k128 : Kernel::kFewBlocks;
}

// The CRC of src[0..n), kFoldFrom <= n < kKernelFrom<Keys>, block 0 replaced
// by `first`: block by block, inline, calling nothing, so that a client that
// must finish the CRC itself keeps no frame for these lengths.
template <typename Keys>
[[gnu::always_inline]] inline typename Keys::Crc foldBelowKernels(const uint8_t* src, size_t n, Block first,
                                                                  const Keys& keys) {
    static_assert(kKernelFrom<Keys> <= 16 * kMostFewBlocks + 16, "below the kernels, few blocks");
    return finishWithWalk(
        src, n, first, keys, [&](size_t from, Block head) __attribute__((always_inline)) {
            return blockTimesXd(foldFewBlocks(src + from, n - from, head, keys), keys.reduce());
        });
}

// Stores the CRC of src[0..n), n >= kFoldFrom, block 0 replaced by `first`, and
// returns lumStatusOk: through the kernel kernelFor chooses, each reached by
// a jump; short messages inline, so that this code calls nothing and keeps
// no frame. Every kernel gives the same CRC.
template <typename Keys>
[[gnu::always_inline]] inline LumStatus dispatchByWidth(const uint8_t* src, size_t n, Block first, const Keys& keys,
                                                        typename Keys::Crc* crcOut) {
    // The width matters only from the wide walks' length on: shorter calls
    // do not read it.
    const FoldWidth width = n >= kWideFrom<Keys> ? cachedFoldWidth() : FoldWidth::k128;
    switch (kernelFor<Keys>(width, n)) {
        // x86-64 alone has the wide kernels; elsewhere kernelFor never names them.
        case Kernel::k512:
            if constexpr (kWideWalks) return kernel512(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::k512Short:
            if constexpr (kWideWalks) return kernel512Short(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::k256:
            if constexpr (kWideWalks) return kernel256(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::k256Short:
            if constexpr (kWideWalks) return kernel256Short(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::kDecidingWidth:
            return kernel128DecidingWidth(src, n, first, keys.source(), crcOut);
        case Kernel::k128:
            return kernel128(src, n, first, keys.source(), crcOut);
        case Kernel::kFewBlocks:
            break;
    }
    *crcOut = foldBelowKernels(src, n, first, keys);
    return lumStatusOk;
}

}  // namespace lum::fold::inline LUM_ISA
