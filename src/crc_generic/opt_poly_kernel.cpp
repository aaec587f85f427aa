// The table-driven kernel: the folding walk over a caller's record, and over
// the built-in records with their constants folded into the code.
#include <cstddef>
#include <utility>

#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly_fold.h"
#include "fold/fold_keys.h"

namespace lum {
namespace {

// A copy of the walk for each width: the shift 32 - width is then an
// immediate, and I' does not wait on the width's computation. Out of line:
// 4-8 % on short calls (see docs/tuning.md#noinline).
template <uint32_t kWidth>
[[gnu::noinline]] LumStatus callerRecordCrc(const uint8_t* src, int32_t len, uint32_t init, const LumCRCOptPoly& record,
                                            uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::RecordKeys{record, 32 - kWidth}, crcOut);
}

}  // namespace

LumStatus ownCRCOptPolyFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t width,
                               const LumCRCOptPoly* optPoly, uint32_t* crcOut) {
    switch (width) {
        case 8:
            return callerRecordCrc<8>(src, len, init, *optPoly, crcOut);
        case 16:
            return callerRecordCrc<16>(src, len, init, *optPoly, crcOut);
        case 24:
            return callerRecordCrc<24>(src, len, init, *optPoly, crcOut);
        default:
            return callerRecordCrc<32>(src, len, init, *optPoly, crcOut);
    }
}

template <uint64_t kPoly>
LumStatus ownCRCBuiltInFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, fold::CompiledKeys<kPoly>{}, crcOut);
}

// An instance for each built-in record. Explicit instances, not addresses
// kept with [[gnu::used]]: the link-time optimiser then inlines each into the
// entry's compare that leads to it, as it does for a function nothing else uses.
static_assert(kRecordPolys.size() == 6, "an instance for each built-in record");
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[0]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[1]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[2]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[3]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[4]>(const uint8_t*, uint32_t, int32_t, uint32_t*);
template LumStatus ownCRCBuiltInFold_8u<kRecordPolys[5]>(const uint8_t*, uint32_t, int32_t, uint32_t*);

}  // namespace lum
