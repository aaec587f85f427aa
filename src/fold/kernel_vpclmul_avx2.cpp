// The 256-bit walk: VPCLMULQDQ with AVX2, this file alone compiled for them.
// Reached only when the fold width allows 256 bits.
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec256.h"

namespace lum::fold {

// Four registers (eight blocks a pass) from 128 bytes on; two below.
template <typename Keys>
Block foldBlocks256(const uint8_t* src, size_t end, Block first, const Keys& keys) {
    using W = Walk<Vector256, Keys>;
    if (end >= 4 * W::kRegBytes) return W::template foldWholeBlocks<4>(src, end, first, keys);
    return W::template foldWholeBlocks<2>(src, end, first, keys);
}
static_assert(kWideFrom >= 2 * 32, "two registers fill from the first wide length on");

[[gnu::used]] constexpr auto k256BitWalks = LUM_FOLD_WALKS_FOR(foldBlocks256);

}  // namespace lum::fold
