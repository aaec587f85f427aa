// lumsCRC_8u: checks in the library's order, then one of three kernels.
#include <cstddef>
#include <utility>

#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly.h"
#include "fold/compiled_polys.h"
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

// A compiled polynomial to its kernel, the rest to crcOfOtherPoly: one
// compare for each, in the list's order, each leading straight to its walk.
// Built-ins never look at the caller's record.
[[gnu::always_inline]] inline LumStatus crcOfPoly(const uint8_t* src, int32_t len, uint64_t poly,
                                                  const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    return [&]<size_t... i>(std::index_sequence<i...>) __attribute__((always_inline)) {
        LumStatus status = lumStatusOk;
        const auto compiled = [&]<size_t k>(std::integral_constant<size_t, k>) __attribute__((always_inline)) {
            constexpr uint64_t kPoly = fold::kCompiledPolys[k];
            if constexpr (kPoly == fold::kPolyT10Dif) {
                status = ownCRC18BB7Fold_8u(src, init, len, 16, nullptr, crcOut);
            } else {
                status = ownCRCBuiltInFold_8u<kPoly>(src, init, len, crcOut);
            }
            return true;
        };
        if (((poly == fold::kCompiledPolys[i] && compiled(std::integral_constant<size_t, i>{})) || ...)) return status;
        return crcOfOtherPoly(src, len, poly, optPoly, init, crcOut);
    }(std::make_index_sequence<fold::kCompiledPolyCount>{});
}

}  // namespace
}  // namespace lum

extern "C" {

LUM_API LumStatus lumsCRC_8u(const uint8_t* src, int32_t len, uint64_t poly, const LumCRCOptPoly* optPoly,
                             uint32_t init, uint32_t* crcOut) {
    using namespace lum;
    if (const LumStatus status = checkBufferArgs(src, len, crcOut); status != lumStatusOk) return status;
    return crcOfPoly(src, len, poly, optPoly, init, crcOut);
}

}  // extern "C"
