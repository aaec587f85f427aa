// The portable computation of the fixed CRCs: no carry-less multiply, eight
// message bytes per step through the row's slicing tables.
#pragma once

// Tuning: the table steps are always_inline and the lanes' loop unrolled
// (docs/tuning.md#always-inline, docs/tuning.md#unroll).

#include <cstddef>
#include <cstdint>
#include <utility>

#include "crc_std/std_crc.h"
#include "gf2/gf2.h"
#include "gf2/message_number.h"

namespace lum {

static_assert(kSliceBytes == 8, "a step takes one 64-bit word");

// (R * x^64 + V * x^32) mod P' for the aligned remainder R and the next eight
// message bytes V: each byte of R * x^32 + V looks up what it adds. The four
// lookups of V's low half do not wait for R.
[[gnu::always_inline]] inline uint32_t sliceStep(uint32_t r, uint64_t v, const SliceTables& t) {
    const auto byteAt = [](uint64_t word, int k) { return static_cast<uint8_t>(word >> (8 * k)); };
    const auto low = static_cast<uint32_t>(v);
    const uint32_t high = r ^ static_cast<uint32_t>(v >> 32);
    const uint32_t fromLow = (t.slice[0][byteAt(low, 0)] ^ t.slice[1][byteAt(low, 1)]) ^
                             (t.slice[2][byteAt(low, 2)] ^ t.slice[3][byteAt(low, 3)]);
    const uint32_t fromHigh = (t.slice[4][byteAt(high, 0)] ^ t.slice[5][byteAt(high, 1)]) ^
                              (t.slice[6][byteAt(high, 2)] ^ t.slice[7][byteAt(high, 3)]);
    return fromLow ^ fromHigh;
}

// c times the constant k, a product below 2^63: one shift and XOR for each
// set bit of k, unrolled at compile time, for no loop and no test at run time.
template <uint32_t k, size_t... bit>
[[gnu::always_inline]] constexpr uint64_t timesConstant(uint32_t c, std::index_sequence<bit...>) {
    return (((k >> bit) & 1 ? static_cast<uint64_t>(c) << bit : 0) ^ ...);
}
static_assert(timesConstant<0x8000000Bu>(0xF000000Fu, std::make_index_sequence<32>{}) ==
              gf2::clmul64(0xF000000Fu, 0x8000000Bu));

// R moved on past `segments` segments of kLaneBytes: R * laneShift, then times x^32.
template <const StdCrc& crc, uint32_t segments>
[[gnu::always_inline]] inline uint32_t pastSegments(uint32_t r) {
    constexpr uint32_t k = crc.lanes.laneShift[segments];
    return sliceStep(0, timesConstant<k>(r, std::make_index_sequence<32>{}), crc.tables);
}

// `chunks` runs of kPortableLanes segments from src, after the aligned remainder
// r of the bytes before them. Segment i's chain starts from zero (the first
// from r), and its remainder then moves on past the segments after it.
template <const StdCrc& crc>
uint32_t laneChunks(const uint8_t* src, size_t chunks, uint32_t r) {
    static_assert(kPortableLanes == 4 && kLaneBytes % 8 == 0);
    for (size_t c = 0; c < chunks; ++c, src += kPortableLanes * kLaneBytes) {
        uint32_t lane[kPortableLanes] = {r, 0, 0, 0};
        for (size_t at = 0; at < kLaneBytes; at += 8) {
#pragma GCC unroll 4
            for (size_t i = 0; i < kPortableLanes; ++i) {
                lane[i] = sliceStep(lane[i], readBigEndian<8>(src + i * kLaneBytes + at), crc.tables);
            }
        }
        r = (pastSegments<crc, 3>(lane[0]) ^ pastSegments<crc, 2>(lane[1])) ^ (pastSegments<crc, 1>(lane[2]) ^ lane[3]);
    }
    return r;
}

// The first step takes the (n - 1) % 8 + 1 leading bytes as one number, zeros
// ahead of it: with the remainder still zero they change nothing, and every
// later step takes a whole word that ends inside the message.
constexpr size_t leadingBytes(size_t n) { return (n - 1) % 8 + 1; }

// The step over the last word, `last` on its last byte, and the n-bit CRC.
template <const StdCrc& crc>
[[gnu::always_inline]] inline uint32_t lastStep(uint32_t r, uint64_t v, uint8_t last) {
    return sliceStep(r, v & topByteMask(last, 1), crc.tables) >> (32 - crc.width);
}

// The CRC of a short message: one table step, or two.
template <const StdCrc& crc>
[[gnu::always_inline]] inline uint32_t shortPortableCrc(const ShortMessage& m) {
    const uint32_t r = m.oneWord ? 0 : sliceStep(0, m.high, crc.tables);
    return sliceStep(r, m.low, crc.tables) >> (32 - crc.width);
}

// The same for any n >= 1.
template <const StdCrc& crc>
[[gnu::always_inline]] inline uint32_t portableCrc(const uint8_t* src, size_t n, uint8_t first, uint8_t last) {
    size_t p = leadingBytes(n);
    uint64_t v = leadingNumber(src, p, first);
    uint32_t r = 0;
    // Whole runs of segments while a word is left after them for the last mask.
    constexpr size_t kChunkBytes = kPortableLanes * kLaneBytes;
    if (n - p >= kChunkBytes + 8) {
        const size_t chunks = (n - p - 8) / kChunkBytes;
        r = laneChunks<crc>(src + p, chunks, sliceStep(0, v, crc.tables));
        p += chunks * kChunkBytes;
        v = readBigEndian<8>(src + p);
        p += 8;
    }
    for (; p < n; p += 8) {
        r = sliceStep(r, v, crc.tables);
        v = readBigEndian<8>(src + p);
    }
    return lastStep<crc>(r, v, last);
}

}  // namespace lum
