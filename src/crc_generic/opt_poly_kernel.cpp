// The table-driven kernel: the folding walk over a caller's record, and over
// the built-in records with their constants folded into the code.
#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "crc_generic/opt_poly_fold.h"

namespace lum {
namespace {

template <int kIndex>
struct BuiltInRecord {
    static constexpr const LumCRCOptPoly& record = builtInOptPolys[kIndex];
};

// A copy of the walk for each width: the shift 32 - width is then an
// immediate, and I' does not wait on the width's computation.
template <uint32_t kWidth>
[[gnu::noinline]] LumStatus callerRecordCrc(const uint8_t* src, int32_t len, uint32_t init, const LumCRCOptPoly& record,
                                            uint32_t* crcOut) {
    return optPolyCrc(src, static_cast<size_t>(len), init, record, 32 - kWidth, crcOut);
}

template <int kIndex>
LumStatus builtInCrc(const uint8_t* src, int32_t len, uint32_t init, uint32_t* crcOut) {
    return builtInOptPolyCrc<BuiltInRecord<kIndex>>(src, static_cast<size_t>(len), init, crcOut);
}

}  // namespace

LumStatus ownCRCOptPolyFold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t width, const LumCRCOptPoly* optPoly,
                          uint32_t* crcOut) {
    switch (width) {
        case 8: return callerRecordCrc<8>(src, len, init, *optPoly, crcOut);
        case 16: return callerRecordCrc<16>(src, len, init, *optPoly, crcOut);
        case 24: return callerRecordCrc<24>(src, len, init, *optPoly, crcOut);
        default: return callerRecordCrc<32>(src, len, init, *optPoly, crcOut);
    }
}

LumStatus ownCRC104C11DB7Fold_8u(const uint8_t* src, uint32_t init, int32_t len, uint32_t* crcOut) {
    return builtInOptPolyCrc<BuiltInRecord<kCrc32Index>>(src, static_cast<size_t>(len), init, crcOut);
}

LumStatus ownCRCBuiltInFold_8u(const uint8_t* src, uint32_t init, int32_t len, int index, uint32_t* crcOut) {
    static_assert(std::size(builtInOptPolys) == 6, "one case per built-in record");
    switch (index) {
        case 0: return builtInCrc<0>(src, len, init, crcOut);
        case 1: return builtInCrc<1>(src, len, init, crcOut);
        case 2: return builtInCrc<2>(src, len, init, crcOut);
        case 3: return builtInCrc<3>(src, len, init, crcOut);
        case 4: return builtInCrc<4>(src, len, init, crcOut);
        default: return builtInCrc<5>(src, len, init, crcOut);
    }
}

}  // namespace lum
