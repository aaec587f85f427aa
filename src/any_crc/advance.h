// The register after len more bytes for every model of width 1 to 64: the
// engine folds the message with the record's wide key table, in the model's
// own bit order, so that a reflected model's input is never reversed; from 4
// to 16 bytes the message is read as two words, put in place by one shuffle
// and reduced at once; up to 3 bytes, and where the processor has no
// carry-less products, the byte table.
// Inline, so that the one-shot and streaming entries reach the fold with no
// call between (docs/tuning.md#carry-less-answer); below the engine's kernels
// they call nothing at all, and so keep no frame (docs/tuning.md#lumcrc-leaf).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "fold/fold.h"
#include "gf2/instruction_set.h"
#include "gf2/message_number.h"
#include "lumcore.h"
#include "lumcrc.h"

namespace lum::anycrc {

// Whether carry-less products may run, asked of the core library once: its
// answer is fixed for the process, and a call into another library at every
// CRC took a fifth of a 16-byte CRC's time (docs/tuning.md#carry-less-answer).
// Racing first callers store the same answer.
enum class CarryLess : uint8_t { kUnknown, kAllowed, kRefused };
inline constinit std::atomic<CarryLess> carryLessAnswer{CarryLess::kUnknown};

}  // namespace lum::anycrc

namespace lum::anycrc::inline LUM_ISA {

// Folded from the engine's kFoldFrom bytes on, reduced at once below; up to 3
// bytes the table's steps cost less (docs/tuning.md#lumcrc-short).
using fold::kFoldFrom;
constexpr size_t kCarryLessFrom = 4;

// A byte at a time through the model's table, in its own bit order.
inline uint64_t tableMsbFirst(const uint64_t (&table)[256], uint64_t reg, const uint8_t* src, size_t len) {
    for (size_t i = 0; i < len; ++i) reg = (reg << 8) ^ table[(reg >> 56) ^ src[i]];
    return reg;
}

inline uint64_t tableReflected(const uint64_t (&table)[256], uint64_t reg, const uint8_t* src, size_t len) {
    for (size_t i = 0; i < len; ++i) reg = (reg >> 8) ^ table[(reg ^ src[i]) & 0xFF];
    return reg;
}

using fold::BitOrder;
using simd::Vec128;

// 4 to 16 message bytes are read as two words of kWord (8 or 4) bytes, the
// first and the last, which overlap below 16; one shuffle per length puts every
// message byte m where its reduction wants it, destination(m, len), and
// zeroes the rest. A byte read twice is taken from the first word, over
// which the register may go. No branch and no general register depend on the
// length but the table's index (docs/tuning.md#lumcrc-short-shuffles).
struct alignas(16) ShortControl {
    uint8_t bytes[16];
};
template <size_t kWord, size_t kLongest, typename Destination>
constexpr std::array<ShortControl, kLongest - kWord + 1> shortControls(Destination destination) {
    std::array<ShortControl, kLongest - kWord + 1> controls{};
    for (size_t len = kWord; len <= kLongest; ++len) {
        ShortControl& control = controls[len - kWord];
        for (uint8_t& byte : control.bytes) byte = 0x80;
        for (size_t m = 0; m < len; ++m) {
            const size_t source = m < kWord ? m : kWord + m - (len - kWord);
            control.bytes[destination(m, len)] = static_cast<uint8_t>(source);
        }
    }
    return controls;
}
template <size_t kWord>
Vec128 shortWords(const uint8_t* src, size_t len, uint64_t overFirst) {
    if constexpr (kWord == 8)
        return simd::makeVec(readLittleEndian<8>(src + len - 8), readLittleEndian<8>(src) ^ overFirst);
    return simd::fromLowWord((readLittleEndian<4>(src) | readLittleEndian<4>(src + len - 4) << 32) ^ overFirst);
}
template <size_t kWord, size_t kCount>
Vec128 placed(Vec128 words, const std::array<ShortControl, kCount>& controls, size_t len) {
    return simd::shuffleBytes(words, simd::loadUnaligned(controls[len - kWord].bytes));
}

// The register R joins the message M's first bits; the register after M is
// then (M + R * x^(8 len - 64)) * x^64 mod P'. Below 8 bytes R reaches past
// M's end, and the value to reduce is M * x^64 + R * x^(8 len) instead.
// MSB-first M is a big-endian number and R sits at the top of a block: R's
// top byte goes over the first message byte.
inline constexpr auto kMsbFirstLong = shortControls<8, 16>([](size_t m, size_t len) { return len - 1 - m; });
inline constexpr auto kMsbFirstShort = shortControls<4, 7>([](size_t m, size_t len) { return 7 - m + len; });
[[gnu::always_inline]] inline uint64_t shortRegisterMsbFirst(const uint8_t* src, size_t len, uint64_t reg,
                                                             const fold::Reduce64<BitOrder::kMsbFirst>& c) {
    if (len >= 8)
        return fold::reduceToCrc(placed<8>(shortWords<8>(src, len, __builtin_bswap64(reg)), kMsbFirstLong, len), c);
    const Vec128 regShifted = simd::shiftLeftBytes(simd::fromLowWord(reg), simd::shiftLeftControl(len));
    return fold::reduceTimesXdToCrc(placed<4>(shortWords<4>(src, len, 0), kMsbFirstShort, len) ^ regShifted, c);
}

// Reversed, the same values mirrored: M's bytes as they lie, at the top of a
// block, and R in the low word, over the first message bytes.
inline constexpr auto kLsbFirstLong = shortControls<8, 16>([](size_t m, size_t len) { return 16 - len + m; });
inline constexpr auto kLsbFirstShort = shortControls<4, 7>([](size_t m, size_t len) { return 8 - len + m; });
[[gnu::always_inline]] inline uint64_t shortRegisterLsbFirst(const uint8_t* src, size_t len, uint64_t reg,
                                                             const fold::Reduce64<BitOrder::kLsbFirst>& c) {
    if (len >= 8) return fold::reduceToCrc(placed<8>(shortWords<8>(src, len, reg), kLsbFirstLong, len), c);
    const Vec128 regShifted = simd::shiftLeftBytes(simd::fromLowWord(reg), simd::shiftLeftControl(8 - len));
    return fold::reduceTimesXdToCrc(placed<4>(shortWords<4>(src, len, 0), kLsbFirstShort, len) ^ regShifted, c);
}

// The roads a call may take. kInline: the table's lengths, and those below
// the engine's kernels once carry-less products are known to be allowed; it
// calls nothing, so an entry that takes it inline keeps no frame. kKernel:
// from the kernels' length on, allowed. kAny: every call, the processor
// asked on the first. An entry reaches the last two with a jump.
enum class Road : uint8_t { kInline, kKernel, kAny };

// The first length at which the engine calls a kernel, the same in both bit orders.
constexpr size_t kKernelFrom = fold::kKernelFrom<fold::WideKeys<BitOrder::kMsbFirst>>;
static_assert(kKernelFrom == fold::kKernelFrom<fold::WideKeys<BitOrder::kLsbFirst>>);

inline Road roadFor(size_t len) {
    if (len < kCarryLessFrom) return Road::kInline;
    if (carryLessAnswer.load(std::memory_order_relaxed) != CarryLess::kAllowed) [[unlikely]]
        return Road::kAny;
    return len < kKernelFrom ? Road::kInline : Road::kKernel;
}

// len >= kCarryLessFrom, on a road that has carry-less products.
template <BitOrder kOrder, Road kRoad>
[[gnu::always_inline]] inline uint64_t foldedRegister(const LumCrcModel& model, uint64_t reg, const uint8_t* src,
                                                      size_t len) {
    const fold::WideKeys<kOrder> keys{model.foldKeys};
    if (kRoad != Road::kKernel && len < kFoldFrom) {
        if constexpr (kOrder == BitOrder::kLsbFirst)
            return shortRegisterLsbFirst(src, len, reg, keys.reduce());
        else
            return shortRegisterMsbFirst(src, len, reg, keys.reduce());
    }
    // The register joins the message's first bits: the top word of a
    // big-endian block, the low word of a reversed one.
    const Vec128 start = kOrder == BitOrder::kLsbFirst ? simd::fromLowWord(reg) : simd::makeVec(reg, 0);
    const Vec128 first = simd::loadBlock<kOrder>(src) ^ start;
    if constexpr (kRoad == Road::kInline) return fold::foldBelowKernels(src, len, first, keys);
    uint64_t out = 0;
    fold::dispatchByWidth(src, len, first, keys, &out);
    return out;
}

inline bool foldAllowed() {
    CarryLess answer = carryLessAnswer.load(std::memory_order_relaxed);
    if (answer == CarryLess::kUnknown) [[unlikely]] {
        answer = ownGetFeature(lumFeatureClmul) != 0 ? CarryLess::kAllowed : CarryLess::kRefused;
        carryLessAnswer.store(answer, std::memory_order_relaxed);
    }
    return answer == CarryLess::kAllowed;
}

// The register after len more bytes, on a road roadFor gave for len (any
// length for kAny).
template <Road kRoad = Road::kAny>
[[gnu::always_inline]] inline uint64_t advance(const LumCrcModel& model, uint64_t reg, const uint8_t* src, size_t len) {
    const bool folds = kRoad == Road::kKernel || (len >= kCarryLessFrom && (kRoad == Road::kInline || foldAllowed()));
    if (folds) {
        if (model.refin) return foldedRegister<BitOrder::kLsbFirst, kRoad>(model, reg, src, len);
        return foldedRegister<BitOrder::kMsbFirst, kRoad>(model, reg, src, len);
    }
    return model.refin ? tableReflected(model.table, reg, src, len) : tableMsbFirst(model.table, reg, src, len);
}

}  // namespace lum::anycrc::inline LUM_ISA
