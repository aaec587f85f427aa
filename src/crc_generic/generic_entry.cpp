// lumsCRC_8u: checks in the library's order, then one of three kernels.
#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "frame/arg_checks.h"
#include "lumee9.h"

extern "C" {

LUM_API LumStatus lumsCRC_8u(const uint8_t* src, int32_t len, uint64_t poly, const LumCRCOptPoly* optPoly,
                             uint32_t init, uint32_t* crcOut) {
    using namespace lum;
    if (const LumStatus status = checkBufferArgs(src, len, crcOut); status != lumStatusOk) return status;
    // Built-in polynomials never look at the caller's record.
    if (poly == kT10DifPoly) {
        return ownCRC18BB7Fold_8u(src, init, len, acceptedCrcWidth(poly), nullptr, crcOut);
    }
    if (poly == builtInOptPolys[kCrc32Index].poly) return ownCRCBuiltInFold_8u(src, init, len, kCrc32Index, crcOut);
    if (const int builtIn = builtInIndexOf(poly); builtIn != kNotBuiltIn) {
        return ownCRCBuiltInFold_8u(src, init, len, builtIn, crcOut);
    }
    const uint32_t width = acceptedCrcWidth(poly);
    if (width == 0) return lumStatusBadCrcWidth;
    if (optPoly == nullptr) {
        ownCRCBitwise_8u(src, len, poly, init, crcOut);
        return lumStatusNoTableWarning;
    }
    // Only the polynomial is checked; the caller's constants are trusted.
    if (optPoly->poly != poly) return lumStatusTableMismatch;
    return ownCRCOptPolyFold_8u(src, init, len, width, optPoly, crcOut);
}

}  // extern "C"
