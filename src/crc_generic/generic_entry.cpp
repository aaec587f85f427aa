// lumsCRC_8u: checks in the library's order, then one of three kernels.
#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "frame/arg_checks.h"
#include "gf2/gf2.h"
#include "lumee9.h"

namespace lum {
namespace {

// A polynomial of width kWidth that is not 0x18BB7 or CRC-32: a built-in of
// this width, or the caller's record, or none. No built-in has a width the
// library refuses, so asking the width first returns what the checks in
// their order would.
template <uint32_t kWidth>
[[gnu::always_inline]] inline LumStatus crcOfWidth(const uint8_t* src, int32_t len, uint64_t poly,
                                                   const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    const auto builtIn = [&](auto index) -> LumStatus {
        return ownCRCBuiltInFold_8u<decltype(index)::value>(src, init, len, crcOut);
    };
    const auto other = [&]() -> LumStatus {
        if (optPoly == nullptr) return ownCRCBitwise_8u(src, len, poly, init, crcOut);
        // Only the polynomial is checked; the caller's constants are trusted.
        if (optPoly->poly != poly) return lumStatusTableMismatch;
        return ownCRCOptPolyFold_8u(src, init, len, kWidth, optPoly, crcOut);
    };
    return withBuiltInOf<kWidth, kCrc32Poly>(poly, builtIn, other);
}

// Every polynomial but the two the entry looks for first. Out of line, so
// that the entry keeps its registers as they come for those two. The cases
// are the widths acceptedCrcWidth accepts, told apart by one switch.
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
    if (poly == kCrc32Poly) return ownCRC104C11DB7Fold_8u(src, init, len, crcOut);
    return crcOfOtherPoly(src, len, poly, optPoly, init, crcOut);
}

}  // extern "C"
