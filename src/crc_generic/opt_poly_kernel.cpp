// The table-driven kernel: the folding walk over a built-in or a caller's record.
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly_fold.h"

namespace lum {

void ownCRCOptPolyFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t width, const LumCRCOptPoly* optPoly,
                          uint32_t* crcOut) {
    *crcOut = optPolyCrc(src, static_cast<size_t>(len), init, width, *optPoly);
}

}  // namespace lum
