// The 256-bit walk: VPCLMULQDQ with AVX2, this file alone compiled for them.
// Reached only when the fold width allows 256 bits.
#include "fold/fold_crc.h"
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec256.h"

namespace lum::fold {

// Four registers (eight blocks a pass) from 128 bytes on; two below.
template <typename Keys>
LumStatus foldCrc256(const uint8_t* src, size_t n, Block first, uint8_t lastMask, Keys keys, uint32_t* crcOut) {
    using W = Walk<Vector256, Keys>;
    *crcOut = crcByFolding(
        src, n, lastMask, keys, [&](size_t end) __attribute__((always_inline)) {
            if (end >= 4 * W::kRegBytes) return W::template foldWholeBlocks<4>(src, end, first, keys);
            if (end >= 2 * W::kRegBytes) return W::template foldWholeBlocks<2>(src, end, first, keys);
            return foldFewBlocks(src, end, first, keys);
        });
    return lumStatusOk;
}

[[gnu::used]] constexpr auto k256BitWalks = LUM_FOLD_WALKS_FOR(foldCrc256);

}  // namespace lum::fold
