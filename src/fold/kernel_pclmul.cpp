// The 128-bit kernel: PCLMULQDQ in the AVX encoding on x86-64, PMULL on
// AArch64, the library's own flags.
#include "fold/fold.h"
#include "fold/fold_engine.h"
#include "fold/fold_kernels.h"
#include "fold/vec128.h"

namespace lum::fold {

// Four blocks a pass with four registers.
template <typename Source>
LumStatus kernel128(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut) {
    *crcOut = walkAndFinish<Vector128, true>(src, n, first, keysOf(source));
    return lumStatusOk;
}

// The first folding calls of a process decide the width, then fold at 128
// bits; the next may fold wider. A function of its own, so that the walks
// call nothing and keep no frame.
template <typename Source>
LumStatus kernel128DecidingWidth(const uint8_t* src, size_t n, Block first, Source source,
                                 typename Source::Crc* crcOut) {
    decideFoldWidth();
    return kernel128(src, n, first, source, crcOut);
}

[[gnu::used]] constexpr auto k128BitKernels = LUM_FOLD_KERNELS_FOR(kernel128);
[[gnu::used]] constexpr auto kDecidingKernels = LUM_FOLD_KERNELS_FOR(kernel128DecidingWidth);

}  // namespace lum::fold
