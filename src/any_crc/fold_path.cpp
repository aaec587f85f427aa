// The carry-less path of every model of width 1 to 64: the folding engine
// walks the message with the record's wide key table, in the model's own
// bit order, so that a reflected model's input is never reversed; up to 16
// bytes the message is read as one number and reduced at once.
#include <atomic>

#include "any_crc.h"
#include "fold/fold.h"
#include "lumcore.h"

namespace lum::anycrc {
namespace {

using fold::BitOrder;
using simd::Vec128;

// The register R joins the message M's first bits; the register after M is
// then (M + R * x^(8 len - 64)) * x^64 mod P'. Below 8 bytes R reaches past
// M's end, and the value to reduce is M * x^64 + R * x^(8 len) instead.
// MSB-first M is a big-endian number and R sits at the top of a block.
uint64_t shortRegisterMsbFirst(const uint8_t* src, size_t len, uint64_t reg, const fold::Reduce64<BitOrder::kMsbFirst>& c) {
    const Vec128 regTop = simd::makeVec(reg, 0);
    if (len == 16) return fold::reduceToCrc(simd::loadBigEndian(src) ^ regTop, c);
    const Vec128 message = simd::loadShortNumber(src, len);
    if (len >= 8) return fold::reduceToCrc(message ^ simd::topBytesDown(regTop, simd::topDownControl(len)), c);
    const Vec128 regShifted = simd::topBytesDown(regTop, simd::topDownControl(len + 8));
    return fold::reduceTimesXdToCrc(simd::lowHalfUp(message) ^ regShifted, c);
}

// Reversed, the same values mirrored: M's bytes as they lie, at the top of a
// block (the big-endian number's bytes reversed), and R in the low word.
uint64_t shortRegisterLsbFirst(const uint8_t* src, size_t len, uint64_t reg, const fold::Reduce64<BitOrder::kLsbFirst>& c) {
    const Vec128 regLow = simd::fromLowWord(reg);
    if (len == 16) return fold::reduceToCrc(simd::loadUnaligned(src) ^ regLow, c);
    const Vec128 messageTop = simd::byteReverse(simd::loadShortNumber(src, len));
    if (len >= 8) return fold::reduceToCrc(messageTop ^ simd::shiftLeftBytes(regLow, simd::shiftLeftControl(16 - len)), c);
    const Vec128 regShifted = simd::shiftLeftBytes(regLow, simd::shiftLeftControl(8 - len));
    return fold::reduceTimesXdToCrc(simd::highHalfDown(messageTop) ^ regShifted, c);
}

template <BitOrder kOrder>
uint64_t foldedRegister(const LumCrcModel& model, uint64_t reg, const uint8_t* src, size_t len) {
    const fold::WideKeys<kOrder> keys{model.foldKeys};
    if (len < kFoldFrom) {
        if constexpr (kOrder == BitOrder::kLsbFirst) return shortRegisterLsbFirst(src, len, reg, keys.reduce());
        else return shortRegisterMsbFirst(src, len, reg, keys.reduce());
    }
    // The register joins the message's first bits: the top word of a
    // big-endian block, the low word of a reversed one.
    const Vec128 start = kOrder == BitOrder::kLsbFirst ? simd::fromLowWord(reg) : simd::makeVec(reg, 0);
    uint64_t out = 0;
    fold::dispatchByWidth(src, len, simd::loadBlock<kOrder>(src) ^ start, keys, &out);
    return out;
}

// Whether carry-less products may run, asked of the core library once: its
// answer is fixed for the process, and a call into another library at every
// CRC took a fifth of a 16-byte CRC's time (docs/tuning.md#carry-less-answer).
// Racing first callers store the same answer.
enum class CarryLess : uint8_t { kUnknown, kAllowed, kRefused };
constinit std::atomic<CarryLess> carryLessAnswer{CarryLess::kUnknown};

}  // namespace

bool foldAllowed() {
    CarryLess answer = carryLessAnswer.load(std::memory_order_relaxed);
    if (answer == CarryLess::kUnknown) [[unlikely]] {
        answer = ownGetFeature(lumFeatureClmul) != 0 ? CarryLess::kAllowed : CarryLess::kRefused;
        carryLessAnswer.store(answer, std::memory_order_relaxed);
    }
    return answer == CarryLess::kAllowed;
}

uint64_t foldRegister(const LumCrcModel& model, uint64_t reg, const uint8_t* src, size_t len) {
    if (model.refin) return foldedRegister<BitOrder::kLsbFirst>(model, reg, src, len);
    return foldedRegister<BitOrder::kMsbFirst>(model, reg, src, len);
}

}  // namespace lum::anycrc
