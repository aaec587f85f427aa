// The optimised-polynomial record on the generic CRC's side: which widths it
// is made for. Its layout and derivation are the folding engine's
// (fold/fold_keys.h), the same at compile time (built-in records) and at run time.
#pragma once

#include <cstdint>

#include "fold/fold_keys.h"
#include "gf2/gf2.h"

namespace lum {

using fold::fillOptPoly;
using fold::makeOptPoly;

// The width n of a polynomial the generic CRC accepts (8, 16, 24 or 32), else
// 0, in one test: n - 8 must be 0, 8, 16 or 24, a number with no bits set but 3 and 4.
constexpr uint32_t acceptedCrcWidth(uint64_t poly) {
    const auto n = static_cast<uint32_t>(gf2::degree(poly));  // poly 0: all ones
    return ((n - 8) & ~24u) == 0 ? n : 0;
}

constexpr bool acceptsExactlyTheFourWidths() {
    if (acceptedCrcWidth(0) != 0) return false;
    for (int n = 0; n < 64; ++n) {
        const bool accepted = n == 8 || n == 16 || n == 24 || n == 32;
        if (acceptedCrcWidth(uint64_t{1} << n) != (accepted ? static_cast<uint32_t>(n) : 0)) return false;
    }
    return true;
}
static_assert(acceptsExactlyTheFourWidths());

}  // namespace lum
