// The portable computation of the fixed CRCs: no carry-less multiply, eight
// message bytes per step through the row's slicing tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crc_std/std_crc.h"
#include "gf2/clmul.h"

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

// AND-mask for a number of `bytes` bytes: `first` on its top byte.
constexpr uint64_t topByteMask(uint8_t first, size_t bytes) {
    return ~(static_cast<uint64_t>(static_cast<uint8_t>(~first)) << (8 * (bytes - 1)));
}
static_assert(topByteMask(0xF0, 3) == 0xFFFFFFFFFFF0FFFFu && topByteMask(0xFF, 8) == ~uint64_t{0});

// CRC of the n >= 1 message bytes at src, the first masked with `first` and
// the last with `last` as they are read. The first step takes the (n - 1) % 8
// + 1 leading bytes as a number, zeros ahead of it: with the remainder still
// zero they change nothing, and every later step takes a whole word that ends
// inside the message.
template <const StdCrc& crc>
[[gnu::always_inline]] inline uint32_t portableCrc(const uint8_t* src, size_t n, uint8_t first, uint8_t last) {
    const size_t head = (n - 1) % 8 + 1;
    uint64_t v = head == 8 ? simd::readBigEndian<8>(src) : simd::readShortNumber(src, head);
    v &= topByteMask(first, head);
    uint32_t r = 0;
    for (size_t p = head; p < n; p += 8) {
        r = sliceStep(r, v, crc.tables);
        v = simd::readBigEndian<8>(src + p);
    }
    v &= topByteMask(last, 1);
    return sliceStep(r, v, crc.tables) >> (32 - crc.width);
}

}  // namespace lum
