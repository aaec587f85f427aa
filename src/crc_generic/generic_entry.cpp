// lumsCRC_8u: checks in the library's order, then one of three kernels.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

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
// acceptedCrcWidth accepts, told apart by one switch (see docs/tuning.md#noinline).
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

// The kernel of a compiled polynomial. Built-ins never look at the caller's record.
template <uint64_t kPoly>
[[gnu::always_inline]] inline LumStatus compiledPolyCrc(const uint8_t* src, int32_t len, uint32_t init,
                                                        uint32_t* crcOut) {
    if constexpr (kPoly == fold::kPolyT10Dif) {
        return ownCRC18BB7Fold_8u(src, init, len, 16, nullptr, crcOut);
    } else {
        return ownCRCBuiltInFold_8u<kPoly>(src, init, len, crcOut);
    }
}

// The first polynomials of the list, the most asked for, are tested first,
// one compare each; the others by a search tree over their values, as a
// switch compiles: a chain of compares instead made the last of them 7 to 9 %
// slower at 8 to 40 bytes (bench/RESULTS.md, AMD EPYC Zen 3).
inline constexpr size_t kTestedFirst = 2;
inline constexpr auto kSearchedPolys = [] {
    std::array<uint64_t, fold::kCompiledPolyCount - kTestedFirst> polys{};
    std::copy(std::begin(fold::kCompiledPolys) + kTestedFirst, std::end(fold::kCompiledPolys), polys.begin());
    std::sort(polys.begin(), polys.end());
    return polys;
}();

// Every polynomial of kSearchedPolys[kLo, kHi) to its kernel, any other to crcOfOtherPoly.
template <size_t kLo, size_t kHi>
[[gnu::always_inline]] inline LumStatus searchCompiled(const uint8_t* src, int32_t len, uint64_t poly,
                                                       const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    if constexpr (kLo == kHi) {
        return crcOfOtherPoly(src, len, poly, optPoly, init, crcOut);
    } else {
        constexpr size_t kMid = kLo + (kHi - kLo - 1) / 2;
        if (poly == kSearchedPolys[kMid]) return compiledPolyCrc<kSearchedPolys[kMid]>(src, len, init, crcOut);
        // "Above", with the compare of the test for equality: one compare for both.
        if (poly > kSearchedPolys[kMid]) return searchCompiled<kMid + 1, kHi>(src, len, poly, optPoly, init, crcOut);
        return searchCompiled<kLo, kMid>(src, len, poly, optPoly, init, crcOut);
    }
}

template <size_t i = 0>
[[gnu::always_inline]] inline LumStatus crcOfPoly(const uint8_t* src, int32_t len, uint64_t poly,
                                                  const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut) {
    if constexpr (i < kTestedFirst) {
        if (poly == fold::kCompiledPolys[i]) return compiledPolyCrc<fold::kCompiledPolys[i]>(src, len, init, crcOut);
        return crcOfPoly<i + 1>(src, len, poly, optPoly, init, crcOut);
    } else {
        return searchCompiled<0, kSearchedPolys.size()>(src, len, poly, optPoly, init, crcOut);
    }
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
