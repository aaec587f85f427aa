// The four fixed CRCs over bit runs: one template, four parameter rows.
#include <climits>

#include "crc_std/portable_crc.h"
#include "crc_std/std_crc.h"
#include "fold/fold_crc.h"
#include "frame/arg_checks.h"
#include "frame/feature_gate.h"
#include "lumee9.h"

namespace lum {
namespace {

// Messages up to one block are gathered into a single value and reduced at once.
constexpr size_t kLongestShortMessage = 16;

// The message is ceil(bitLen / 8) whole bytes from src[0]; size_t keeps 2^31 - 1 bits from overflowing.
constexpr size_t messageBytes(int32_t bitLen) { return (static_cast<size_t>(bitLen) + 7) / 8; }
static_assert(messageBytes(1) == 1 && messageBytes(8) == 1 && messageBytes(9) == 2);
static_assert(messageBytes(INT32_MAX) == size_t{1} << 28);

// Masks for the first and the last message byte (0xFF for whole bytes).
struct EdgeMasks {
    uint8_t first;
    uint8_t last;
};

// Bits are cleared, never moved: the source offset (mod 32) clears the low bits
// of the first byte, all of them from 8 on; bitLen clears the last byte above it.
constexpr EdgeMasks messageMasks(int32_t srcBitOffset, int32_t bitLen) {
    const uint32_t firstCleared = static_cast<uint32_t>(srcBitOffset) % 32;
    const uint32_t lastKept = static_cast<uint32_t>(bitLen) % 8;
    return {static_cast<uint8_t>(0xFFFFFFFFu << firstCleared),
            static_cast<uint8_t>(lastKept == 0 ? 0xFF : (1u << lastKept) - 1)};
}
static_assert(messageMasks(3, 6).first == 0xF8 && messageMasks(3, 6).last == 0x3F);
static_assert(messageMasks(8, 16).first == 0x00 && messageMasks(33, 16).first == 0xFE);
static_assert(messageMasks(31, 16).first == 0x00 && messageMasks(32, 16).first == 0xFF);

// The bitwise loop over the message, the edge masks applied to the bytes as read.
template <const StdCrc& crc>
uint32_t portableCrc(const uint8_t* src, size_t n, EdgeMasks masks) {
    const auto step = [](uint32_t remainder, unsigned byte) {
        return crcStepByte(remainder, static_cast<uint8_t>(byte), crc.width, crc.poly);
    };
    if (n == 1) return step(0, src[0] & masks.first & masks.last);
    const uint32_t head = step(0, src[0] & masks.first);
    return step(crcBitwise(src + 1, n - 2, crc.width, crc.poly, head), src[n - 1] & masks.last);
}

// n (1 to 16) message bytes as one number, src[0] most significant, read so
// that exactly src[0..n) is read: all sixteen at once, else in pieces.
simd::Vec128 gatherShort(const uint8_t* src, size_t n) {
    return n == 16 ? simd::loadBigEndian(src) : simd::loadShortNumber(src, n);
}

// AND-mask for an n-byte number: `first` on its top byte n - 1, `last` on byte 0.
simd::Vec128 shortMessageMask(size_t n, EdgeMasks masks) {
    // The block mask's top n bytes, moved to the bottom, put `first` on byte n - 1.
    const simd::Vec128 firstOnTop = simd::topBytesDown(fold::blockMask(masks.first, 0xFF), simd::topDownControl(n));
    return firstOnTop & fold::blockMask(0xFF, masks.last);
}

// Up to 16 bytes the message polynomial itself fits the reduction: no fold.
template <const StdCrc& crc>
uint32_t shortClmulCrc(const uint8_t* src, size_t n, EdgeMasks masks) {
    return fold::reduceToCrc(gatherShort(src, n) & shortMessageMask(n, masks), StdCrcKeys<crc>::reduce());
}

// From 17 bytes on: the first byte masked in block 0, the last one in the final read.
template <const StdCrc& crc>
uint32_t foldedCrc(const uint8_t* src, size_t n, EdgeMasks masks) {
    const simd::Vec128 first = simd::loadBigEndian(src) & fold::blockMask(masks.first, 0xFF);
    uint32_t crc32 = 0;
    fold::foldCrc(src, n, first, masks.last, StdCrcKeys<crc>{}, &crc32);
    return crc32;
}

template <const StdCrc& crc>
uint32_t messageCrc(const uint8_t* src, size_t n, EdgeMasks masks) {
    if (n <= kLongestShortMessage) {
        return clmulAllowed() ? shortClmulCrc<crc>(src, n, masks) : portableCrc<crc>(src, n, masks);
    }
    if (clmulAllowed()) return foldedCrc<crc>(src, n, masks);
    // A zero answer is asked for once more before the portable loop: how often
    // a call asks the core is part of the library's behaviour.
    static_cast<void>(clmulAllowed());
    return portableCrc<crc>(src, n, masks);
}

// c's bits from bit position dstBitOffset (mod 32, at most 8 once checked) on,
// least significant first, over dst[0..k]. Offset 0 replaces dst[0..k); any
// other ORs into dst[0] and dst[k], whose bits outside the field stay the
// caller's, and replaces the bytes between.
void placeCrc(uint8_t* dst, int32_t dstBitOffset, uint32_t c, uint32_t k) {
    const uint32_t field = c << (static_cast<uint32_t>(dstBitOffset) % 32);  // width + 8 bits at most
    const auto fieldByte = [field](uint32_t i) { return static_cast<uint8_t>(field >> (8 * i)); };
    const bool orEdges = dstBitOffset != 0;
    dst[0] = static_cast<uint8_t>((orEdges ? dst[0] : 0) | fieldByte(0));
    for (uint32_t i = 1; i < k; ++i) dst[i] = fieldByte(i);
    if (orEdges) dst[k] |= fieldByte(k);
}

template <const StdCrc& crc>
LumStatus crcOfBits(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset, int32_t bitLen) {
    if (const LumStatus status = checkBitStreamArgs(src, srcBitOffset, dst, dstBitOffset, bitLen);
        status != lumStatusOk) {
        return status;
    }
    const uint32_t c = messageCrc<crc>(src, messageBytes(bitLen), messageMasks(srcBitOffset, bitLen));
    placeCrc(dst, dstBitOffset, c, crc.width / 8);
    return lumStatusOk;
}

}  // namespace
}  // namespace lum

extern "C" {

LUM_API LumStatus lumsCRC16_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset,
                               int32_t bitLen) {
    return lum::crcOfBits<lum::kCrc16>(src, srcBitOffset, dst, dstBitOffset, bitLen);
}
LUM_API LumStatus lumsCRC24a_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset,
                                int32_t bitLen) {
    return lum::crcOfBits<lum::kCrc24a>(src, srcBitOffset, dst, dstBitOffset, bitLen);
}
LUM_API LumStatus lumsCRC24b_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset,
                                int32_t bitLen) {
    return lum::crcOfBits<lum::kCrc24b>(src, srcBitOffset, dst, dstBitOffset, bitLen);
}
LUM_API LumStatus lumsCRC24c_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset,
                                int32_t bitLen) {
    return lum::crcOfBits<lum::kCrc24c>(src, srcBitOffset, dst, dstBitOffset, bitLen);
}

}  // extern "C"
