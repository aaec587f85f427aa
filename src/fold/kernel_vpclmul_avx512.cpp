// The 512-bit kernels: VPCLMULQDQ with AVX-512, this file alone compiled for
// them. Reached only when the fold width allows 512 bits.
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec512.h"

namespace lum::fold {

// Sixteen blocks a pass with four registers, the 2048-bit stride of a
// caller's record.
template <typename Source>
LumStatus kernel512(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut) {
    *crcOut = walkAndFinish<Vector512, true>(src, n, first, keysOf(source));
    return lumStatusOk;
}

template <typename Source>
LumStatus kernel512Short(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut) {
    *crcOut = walkAndFinish<Vector512, false>(src, n, first, keysOf(source));
    return lumStatusOk;
}

[[gnu::used]] constexpr auto k512BitKernels = LUM_FOLD_KERNELS_FOR(kernel512);
[[gnu::used]] constexpr auto k512BitShortKernels = LUM_FOLD_KERNELS_FOR(kernel512Short);

}  // namespace lum::fold
