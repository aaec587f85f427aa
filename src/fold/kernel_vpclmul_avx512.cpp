// The 512-bit walk: VPCLMULQDQ with AVX-512, this file alone compiled for them.
// Reached only when the fold width allows 512 bits.
#include "fold/fold_crc.h"
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec512.h"

namespace lum::fold {

// Four registers (sixteen blocks a pass, the 2048-bit stride) from 256 bytes
// on; two from 128; one from 64.
template <typename Keys>
LumStatus foldCrc512(const uint8_t* src, size_t n, Block first, uint8_t lastMask, Keys keys, uint32_t* crcOut) {
    using W = Walk<Vector512, Keys>;
    *crcOut = crcByFolding(
        src, n, lastMask, keys, [&](size_t end) __attribute__((always_inline)) {
            if (end >= 4 * W::kRegBytes) return W::template foldWholeBlocks<4>(src, end, first, keys);
            if (end >= 2 * W::kRegBytes) return W::template foldWholeBlocks<2>(src, end, first, keys);
            if (end >= W::kRegBytes) return W::template foldWholeBlocks<1>(src, end, first, keys);
            return foldFewBlocks(src, end, first, keys);
        });
    return lumStatusOk;
}

[[gnu::used]] constexpr auto k512BitWalks = LUM_FOLD_WALKS_FOR(foldCrc512);

}  // namespace lum::fold
