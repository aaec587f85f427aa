// The folding engine's front door: what a client calls, and the road from it.
//
//   foldCrc(src, n, first, keys, crcOut)   n >= 17: stores the CRC, returns lumStatusOk
//     keys: CompiledKeys<P> for a polynomial of compiled_polys.h (every key a
//           constant of the build), or RecordKeys{record, 32 - width} for a
//           caller's optimised-polynomial record (fold_keys.h)
//     first: the first 16 bytes as a block (loadBigEndian), which the caller
//           may have masked or put its initial value over
//   finish pieces for a client's own short paths (fold_crc.h): reduceToCrc,
//   reduceTimesX32ToCrc, partialFold, with keys.reduce()
//
// The road: dispatch by width (here, kernelFor in fold_kernels.h chooses)
//   -> a kernel (fold_kernels.h declares them; kernel_pclmul.cpp 128 bits,
//      kernel_vpclmul_avx2.cpp 256, kernel_vpclmul_avx512.cpp 512, each file
//      compiled for its instructions alone)
//   -> the walk of that width's vector type (fold_engine.h over vec128.h,
//      vec256.h or vec512.h) -> the finish (fold_crc.h).
// Each unit's inline code lives in the namespace of its instruction set
// (gf2/instruction_set.h); only key sources and blocks cross between them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fold/fold_crc.h"
#include "fold/fold_kernels.h"
#include "fold/fold_keys.h"
#include "fold/fold_width.h"
#include "gf2/instruction_set.h"
#include "lumee9.h"

namespace lum::fold::inline LUM_ISA {

// Stores the CRC of src[0..n), n >= 17, block 0 replaced by `first`, and
// returns lumStatusOk: through the kernel kernelFor chooses, each reached by
// a jump; short messages inline, so that this code calls nothing and keeps
// no frame. Every kernel gives the same CRC.
template <typename Keys>
[[gnu::always_inline]] inline LumStatus foldCrc(const uint8_t* src, size_t n, Block first, const Keys& keys,
                                                uint32_t* crcOut) {
    // The width matters only from the wide walks' length on: shorter calls
    // do not read it.
    const FoldWidth width = n >= kWideFrom<Keys> ? cachedFoldWidth() : FoldWidth::k128;
    switch (kernelFor<Keys>(width, n)) {
        // x86-64 alone has the wide kernels; elsewhere kernelFor never names them.
        case Kernel::k512:
            if constexpr (kWideWalks) return foldCrc512(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::k512Short:
            if constexpr (kWideWalks) return foldCrc512Short(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::k256:
            if constexpr (kWideWalks) return foldCrc256(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::k256Short:
            if constexpr (kWideWalks) return foldCrc256Short(src, n, first, keys.source(), crcOut);
            break;
        case Kernel::kDecidingWidth:
            return foldCrcDecidingWidth(src, n, first, keys.source(), crcOut);
        case Kernel::k128:
            return foldCrc128(src, n, first, keys.source(), crcOut);
        case Kernel::kFewBlocks:
            break;
    }
    static_assert(k128WalkFrom <= 16 * kMostFewBlocks + 16, "below the 128-bit kernel, few blocks");
    *crcOut = crcByFolding(
        src, n, first, keys, [&](size_t from, Block head) __attribute__((always_inline)) {
            return blockTimesX32(foldFewBlocks(src + from, n - from, head, keys), keys.reduce());
        });
    return lumStatusOk;
}

}  // namespace lum::fold::inline LUM_ISA
