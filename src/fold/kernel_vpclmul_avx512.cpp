// The 512-bit walk: VPCLMULQDQ with AVX-512, this file alone compiled for them.
// Reached only when the fold width allows 512 bits.
#include "fold/fold_crc.h"
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec512.h"

namespace lum::fold {

// Sixteen blocks a pass with four registers, the 2048-bit stride of a
// caller's record.
template <typename Keys>
LumStatus foldCrc512(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut) {
    *crcOut = crcByWalk<Vector512, true>(src, n, first, keys);
    return lumStatusOk;
}

template <typename Keys>
LumStatus foldCrc512Short(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut) {
    *crcOut = crcByWalk<Vector512, false>(src, n, first, keys);
    return lumStatusOk;
}

[[gnu::used]] constexpr auto k512BitWalks = LUM_FOLD_WALKS_FOR(foldCrc512);
[[gnu::used]] constexpr auto k512BitShortWalks = LUM_FOLD_WALKS_FOR(foldCrc512Short);

}  // namespace lum::fold
