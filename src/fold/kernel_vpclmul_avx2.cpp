// The 256-bit kernels: VPCLMULQDQ with AVX2, this file alone compiled for
// them. Reached only when the fold width allows 256 bits.
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec256.h"

namespace lum::fold {

// Eight blocks a pass with four registers.
template <typename Source>
LumStatus kernel256(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut) {
    *crcOut = walkAndFinish<Vector256, true>(src, n, first, keysOf(source));
    return lumStatusOk;
}

template <typename Source>
LumStatus kernel256Short(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut) {
    *crcOut = walkAndFinish<Vector256, false>(src, n, first, keysOf(source));
    return lumStatusOk;
}

[[gnu::used]] constexpr auto k256BitKernels = LUM_FOLD_KERNELS_FOR(kernel256);
[[gnu::used]] constexpr auto k256BitShortKernels = LUM_FOLD_KERNELS_FOR(kernel256Short);

}  // namespace lum::fold
