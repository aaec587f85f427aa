// The 128-bit walk: PCLMULQDQ in the AVX encoding, the library's own flags.
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec128.h"

namespace lum::fold {

template <typename Keys>
Block foldBlocks128(const uint8_t* src, size_t end, Block first, const Keys& keys) {
    return Walk<Vector128, Keys>::template foldWholeBlocks<k128Lanes>(src, end, first, keys);
}

[[gnu::used]] constexpr auto k128BitWalks = LUM_FOLD_WALKS_FOR(foldBlocks128);

}  // namespace lum::fold
