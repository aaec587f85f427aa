// lumsCRC_8u: checks in the library's order, then one of three kernels.
#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "frame/arg_checks.h"
#include "gf2/gf2.h"
#include "lumee9.h"

namespace lum {
namespace {

// A polynomial of width kWidth that is not built in: the caller's record, or none.
template <uint32_t kWidth>
[[gnu::always_inline]] inline LumStatus crcOfWidth(const uint8_t* src, int32_t len, uint64_t poly,
                                                   const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    if (optPoly == nullptr) return ownCRCBitwise_8u(src, len, poly, init, crcOut);
    // Only the polynomial is checked; the caller's constants are trusted.
    if (optPoly->poly != poly) return lumStatusTableMismatch;
    return ownCRCOptPolyFold_8u(src, init, len, kWidth, optPoly, crcOut);
}

// Every polynomial that is not built in. Out of line, so that the entry keeps
// its registers as they come for the built-ins. The cases are the widths
// acceptedCrcWidth accepts, told apart by one switch.
[[gnu::noinline]] LumStatus crcOfOtherPoly(const uint8_t* src, int32_t len, uint64_t poly, const LumCRCOptPoly* optPoly,
                                           uint32_t init, uint32_t* crcOut) {
    switch (gf2::degree(poly)) {
        case 8: return crcOfWidth<8>(src, len, poly, optPoly, init, crcOut);
        case 16: return crcOfWidth<16>(src, len, poly, optPoly, init, crcOut);
        case 24: return crcOfWidth<24>(src, len, poly, optPoly, init, crcOut);
        case 32: return crcOfWidth<32>(src, len, poly, optPoly, init, crcOut);
        default: return lumStatusBadCrcWidth;
    }
}

}  // namespace
}  // namespace lum

extern "C" {

LUM_API LumStatus lumsCRC_8u(const uint8_t* src, int32_t len, uint64_t poly, const LumCRCOptPoly* optPoly,
                             uint32_t init, uint32_t* crcOut) {
    using namespace lum;
    if (const LumStatus status = checkBufferArgs(src, len, crcOut); status != lumStatusOk) return status;
    // The two polynomials most asked for first. Built-ins never look at the caller's record.
    if (poly == kT10DifPoly) return ownCRC18BB7Fold_8u(src, init, len, 16, nullptr, crcOut);
    if (poly == kCrc32Poly) return ownCRCBuiltInFold_8u<kCrc32Index>(src, init, len, crcOut);
    // The lookup's compares lead straight to the walk of each other built-in.
    static_assert(std::size(builtInOptPolys) == 6 && kCrc32Index == 5, "a case for each other built-in");
    switch (builtInIndexOf(poly)) {
        case 0: return ownCRCBuiltInFold_8u<0>(src, init, len, crcOut);
        case 1: return ownCRCBuiltInFold_8u<1>(src, init, len, crcOut);
        case 2: return ownCRCBuiltInFold_8u<2>(src, init, len, crcOut);
        case 3: return ownCRCBuiltInFold_8u<3>(src, init, len, crcOut);
        case 4: return ownCRCBuiltInFold_8u<4>(src, init, len, crcOut);
        default: return crcOfOtherPoly(src, len, poly, optPoly, init, crcOut);
    }
}

}  // extern "C"
