// lumsGenCRCOptPoly_8u: the record for a polynomial, derived at run time by the
// same function that makes the built-in records.
#include "crc_generic/opt_poly.h"
#include "lumee9.h"

extern "C" {

LUM_API LumStatus lumsGenCRCOptPoly_8u(uint64_t poly, LumCRCOptPoly* optPoly) {
    if (optPoly == nullptr) return lumStatusNullPointer;
    if (lum::acceptedCrcWidth(poly) == 0) return lumStatusBadCrcWidth;
    lum::fillOptPoly(poly, *optPoly);
    return lumStatusOk;
}

}  // extern "C"
