// The table-driven kernel: the folding walk over a caller's record, and over
// the built-in records with their constants folded into the code.
#include <cstddef>
#include <tuple>
#include <utility>

#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly_fold.h"
#include "fold/fold_keys.h"

namespace lum {
namespace {

// A copy of the walk for each width: the shift 32 - width is then an
// immediate, and I' does not wait on the width's computation.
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

// An instance for each built-in record, kept by [[gnu::used]] so that each is built.
[[gnu::used]] constexpr auto kBuiltInKernels = []<size_t... i>(std::index_sequence<i...>) {
    return std::make_tuple(&ownCRCBuiltInFold_8u<kRecordPolys[i]>...);
}(std::make_index_sequence<kRecordPolys.size()>{});

}  // namespace lum
