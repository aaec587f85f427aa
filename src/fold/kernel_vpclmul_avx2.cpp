// The 256-bit walk: VPCLMULQDQ with AVX2, this file alone compiled for them.
// Reached only when the fold width allows 256 bits.
#include "fold/fold_crc.h"
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec256.h"

namespace lum::fold {

// Eight blocks a pass with four registers.
template <typename Keys>
LumStatus foldCrc256(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut) {
    *crcOut = crcByWalk<Vector256, true>(src, n, first, keys);
    return lumStatusOk;
}

template <typename Keys>
LumStatus foldCrc256Short(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut) {
    *crcOut = crcByWalk<Vector256, false>(src, n, first, keys);
    return lumStatusOk;
}

[[gnu::used]] constexpr auto k256BitWalks = LUM_FOLD_WALKS_FOR(foldCrc256);
[[gnu::used]] constexpr auto k256BitShortWalks = LUM_FOLD_WALKS_FOR(foldCrc256Short);

}  // namespace lum::fold
