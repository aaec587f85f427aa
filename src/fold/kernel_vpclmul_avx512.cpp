// The 512-bit walk: VPCLMULQDQ with AVX-512, this file alone compiled for them.
// Reached only when the fold width allows 512 bits.
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec512.h"

namespace lum::fold {

// Four registers (sixteen blocks a pass, the 2048-bit stride) from 256 bytes
// on; two from 128; one below.
template <typename Keys>
Block foldBlocks512(const uint8_t* src, size_t end, Block first, const Keys& keys) {
    using W = Walk<Vector512, Keys>;
    if (end >= 4 * W::kRegBytes) return W::template foldWholeBlocks<4>(src, end, first, keys);
    if (end >= 2 * W::kRegBytes) return W::template foldWholeBlocks<2>(src, end, first, keys);
    return W::template foldWholeBlocks<1>(src, end, first, keys);
}
static_assert(kWideFrom >= 64, "one register fills from the first wide length on");

[[gnu::used]] constexpr auto k512BitWalks = LUM_FOLD_WALKS_FOR(foldBlocks512);

}  // namespace lum::fold
