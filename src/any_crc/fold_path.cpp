// The carry-less path of every model of width 1 to 64: the folding engine
// walks the message with the record's wide key table, in the model's own
// bit order, so that a reflected model's input is never reversed.
#include "any_crc.h"
#include "fold/fold.h"
#include "lumcore.h"

namespace lum::anycrc {
namespace {

using fold::BitOrder;

template <BitOrder kOrder>
uint64_t foldedRegister(const LumCrcModel& model, uint64_t reg, const uint8_t* src, size_t len) {
    // The register joins the message's first bits: the top word of a
    // big-endian block, the low word of a reversed one.
    const fold::Block start = kOrder == BitOrder::kLsbFirst ? simd::fromLowWord(reg) : simd::makeVec(reg, 0);
    uint64_t out = 0;
    fold::dispatchByWidth(src, len, simd::loadBlock<kOrder>(src) ^ start, fold::WideKeys<kOrder>{model.foldKeys},
                          &out);
    return out;
}

}  // namespace

bool foldAllowed() { return ownGetFeature(lumFeatureClmul) != 0; }

uint64_t foldRegister(const LumCrcModel& model, uint64_t reg, const uint8_t* src, size_t len) {
    if (model.refin) return foldedRegister<BitOrder::kLsbFirst>(model, reg, src, len);
    return foldedRegister<BitOrder::kMsbFirst>(model, reg, src, len);
}

}  // namespace lum::anycrc
