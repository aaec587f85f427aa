// The four fixed CRCs over bit runs: one template, four parameter rows.
#include <climits>

#include "crc_std/portable_crc.h"
#include "crc_std/std_crc.h"
#include "fold/fold.h"
#include "frame/arg_checks.h"
#include "gf2/message_number.h"
#include "lumee9.h"

namespace lum {
namespace {

// Messages up to one block are gathered into a single value and reduced at
// once (see docs/tuning.md#portable-short).
constexpr size_t kLongestShortMessage = 16;

// The message is ceil(bitLen / 8) whole bytes from src[0]; size_t keeps 2^31 - 1 bits from overflowing.
constexpr size_t messageBytes(int32_t bitLen) { return (static_cast<size_t>(bitLen) + 7) / 8; }
static_assert(messageBytes(1) == 1 && messageBytes(8) == 1 && messageBytes(9) == 2);
static_assert(messageBytes(INT32_MAX) == size_t{1} << 28);

// Bits are cleared, never moved: the source offset (mod 32) clears the low bits
// of the first byte, all of them from 8 on; bitLen clears the last byte above it.
// Each mask is computed on its own, in a register.
constexpr uint8_t firstByteMask(int32_t srcBitOffset) {
    return static_cast<uint8_t>(0xFFFFFFFFu << (static_cast<uint32_t>(srcBitOffset) % 32));
}
constexpr uint8_t lastByteMask(int32_t bitLen) {
    const uint32_t lastKept = static_cast<uint32_t>(bitLen) % 8;
    return static_cast<uint8_t>(lastKept == 0 ? 0xFF : (1u << lastKept) - 1);
}
static_assert(firstByteMask(3) == 0xF8 && lastByteMask(6) == 0x3F && lastByteMask(16) == 0xFF);
static_assert(firstByteMask(8) == 0x00 && firstByteMask(33) == 0xFE);
static_assert(firstByteMask(31) == 0x00 && firstByteMask(32) == 0xFF);

// Up to 16 bytes the message polynomial M itself is reduced, no fold, by the
// engine's reductions: M * x^n mod P is the CRC. One word takes the word's
// two products; two take the block's three.
template <const StdCrc& crc>
uint32_t shortClmulCrc(const ShortMessage& m) {
    constexpr auto kReduce = StdCrcKeys<crc>::reduce();
    if (m.oneWord) return fold::wordTimesX32Remainder(simd::fromLowWord(m.low), kReduce) >> kReduce.shift;
    return fold::reduceToCrc(simd::makeVec(m.high, m.low), kReduce);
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

// After a zero answer, asked for once more before the portable loop: how
// often a call asks the core is part of the library's behaviour. Out of line
// as longCrcOfBits is (see docs/tuning.md#noinline).
template <const StdCrc& crc>
[[gnu::noinline]] LumStatus longPortableCrcOfBits(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                                  int32_t dstBitOffset, int32_t bitLen) {
    static_cast<void>(clmulAllowed());
    const uint32_t c = portableCrc<crc>(src, messageBytes(bitLen), firstByteMask(srcBitOffset), lastByteMask(bitLen));
    placeCrc(dst, dstBitOffset, c, crc.width / 8);
    return lumStatusOk;
}

// From 17 bytes on, out of line and reached by a jump, the whole call: the
// entry's frame is then gone before it runs, and it keeps one of its own. The
// masks are made after the query, so that fewer values live across its call.
// The fold takes the last byte whole; the CRC is linear in the message, so the
// bits cleared from it, d, come off as the CRC of d alone in the last byte,
// d * x^width mod P, a table entry. Against a function that returned the CRC
// to the entry for placing: faster from 17 bytes on (see docs/tuning.md#noinline).
template <const StdCrc& crc>
[[gnu::noinline]] LumStatus longCrcOfBits(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset,
                                          int32_t bitLen) {
    if (clmulAllowed()) {
        const size_t n = messageBytes(bitLen);
        const simd::Vec128 block0 = simd::loadBigEndian(src) & fold::blockMask(firstByteMask(srcBitOffset), 0xFF);
        uint32_t wholeBytes = 0;
        fold::dispatchByWidth(src, n, block0, StdCrcKeys<crc>{}, &wholeBytes);
        const auto cleared = static_cast<uint8_t>(src[n - 1] & ~lastByteMask(bitLen));
        placeCrc(dst, dstBitOffset, wholeBytes ^ (crc.tables.slice[0][cleared] >> (32 - crc.width)), crc.width / 8);
        return lumStatusOk;
    }
    return longPortableCrcOfBits<crc>(src, srcBitOffset, dst, dstBitOffset, bitLen);
}

// A short message is read before the query, so that only its two words live
// across the call: 7 to 15 % faster from 1 to 16 bytes than reading it after.
template <const StdCrc& crc>
LumStatus crcOfBits(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset, int32_t bitLen) {
    if (const LumStatus status = checkBitStreamArgs(src, srcBitOffset, dst, dstBitOffset, bitLen);
        status != lumStatusOk) {
        return status;
    }
    const size_t n = messageBytes(bitLen);
    if (n > kLongestShortMessage) return longCrcOfBits<crc>(src, srcBitOffset, dst, dstBitOffset, bitLen);
    const ShortMessage m = readShortMessage(src, n, firstByteMask(srcBitOffset), lastByteMask(bitLen));
    const uint32_t c = clmulAllowed() ? shortClmulCrc<crc>(m) : shortPortableCrc<crc>(m);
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
