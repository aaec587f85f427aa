// The 128-bit primitives on AArch64: NEON with PMULL (the crypto extension).
// Lane 0 of a value is its low 64 bits, and byte i of a register is byte i in
// memory, as on x86-64, so the shared helpers and their tables carry over.
#pragma once

#include <arm_neon.h>

#include <cstdint>

#include "gf2/instruction_set.h"

namespace lum::simd::inline LUM_ISA {

using Vec128 = uint64x2_t;

template <int kLane>
poly64_t half(Vec128 v) {
    return vgetq_lane_p64(vreinterpretq_p64_u64(v), kLane);
}
inline Vec128 fromProduct(poly128_t p) { return vreinterpretq_u64_p128(p); }

// Products of one 64-bit half of a with one of k (a.lo*k.lo, a.hi*k.hi, ...).
inline Vec128 clmulLoLo(Vec128 a, Vec128 k) { return fromProduct(vmull_p64(half<0>(a), half<0>(k))); }
inline Vec128 clmulHiLo(Vec128 a, Vec128 k) { return fromProduct(vmull_p64(half<1>(a), half<0>(k))); }
inline Vec128 clmulLoHi(Vec128 a, Vec128 k) { return fromProduct(vmull_p64(half<0>(a), half<1>(k))); }
inline Vec128 clmulHiHi(Vec128 a, Vec128 k) {
    return fromProduct(vmull_high_p64(vreinterpretq_p64_u64(a), vreinterpretq_p64_u64(k)));
}

// Two 64-bit words as one value: hi is bits 127..64, lo bits 63..0.
inline Vec128 makeVec(uint64_t hi, uint64_t lo) { return vcombine_u64(vcreate_u64(lo), vcreate_u64(hi)); }
// A 64-bit word in the low half, zero above.
inline Vec128 fromLowWord(uint64_t lo) { return makeVec(0, lo); }
// A 32-bit word in bits 127..96, zero below.
inline Vec128 fromTopWord32(uint32_t top) { return makeVec(static_cast<uint64_t>(top) << 32, 0); }
inline uint64_t lowWord(Vec128 v) { return vgetq_lane_u64(v, 0); }
inline uint64_t highWord(Vec128 v) { return vgetq_lane_u64(v, 1); }
inline uint32_t lowWord32(Vec128 v) { return vgetq_lane_u32(vreinterpretq_u32_u64(v), 0); }

// The low half alone, the high half alone moved down, the low half times x^32.
inline Vec128 lowHalf(Vec128 v) { return vcombine_u64(vget_low_u64(v), vcreate_u64(0)); }
inline Vec128 highHalfDown(Vec128 v) { return vcombine_u64(vget_high_u64(v), vcreate_u64(0)); }
inline Vec128 lowHalfUp(Vec128 v) { return vcombine_u64(vcreate_u64(0), vget_low_u64(v)); }
inline Vec128 lowHalfTimesX32(Vec128 v) {
    return vreinterpretq_u64_u8(vextq_u8(vdupq_n_u8(0), vreinterpretq_u8_u64(lowHalf(v)), 12));
}
// Each 64-bit half shifted on its own by 32 bits.
inline Vec128 halvesUp32(Vec128 v) { return vshlq_n_u64(v, 32); }
inline Vec128 halvesDown32(Vec128 v) { return vshrq_n_u64(v, 32); }
// The whole value shifted down by 32 bits.
inline Vec128 down32(Vec128 v) { return vreinterpretq_u64_u8(vextq_u8(vreinterpretq_u8_u64(v), vdupq_n_u8(0), 4)); }

// Byte i of the result is byte control[i] of v, zero where control[i] has bit
// 7 set (TBL gives zero for any index past the register).
inline Vec128 shuffleBytes(Vec128 v, Vec128 control) {
    return vreinterpretq_u64_u8(vqtbl1q_u8(vreinterpretq_u8_u64(v), vreinterpretq_u8_u64(control)));
}

// Bytes in reverse order: 16 message bytes become one big-endian number, the
// first byte in bits 127..120, each byte keeping its own bit order.
inline Vec128 byteReverse(Vec128 v) { return shuffleBytes(v, makeVec(0x0001020304050607, 0x08090A0B0C0D0E0F)); }
inline Vec128 loadUnaligned(const uint8_t* p) { return vreinterpretq_u64_u8(vld1q_u8(p)); }

// Byte by byte: from `whereSet` where bit 7 of `mask` is set, else from `whereClear`.
inline Vec128 blendBytes(Vec128 whereClear, Vec128 whereSet, Vec128 mask) {
    const uint8x16_t select = vcltzq_s8(vreinterpretq_s8_u64(mask));
    return vreinterpretq_u64_u8(vbslq_u8(select, vreinterpretq_u8_u64(whereSet), vreinterpretq_u8_u64(whereClear)));
}

// AND-mask for a big-endian block: `first` on its top byte, `last` on its bottom byte.
inline Vec128 blockMask(uint8_t first, uint8_t last) {
    return vreinterpretq_u64_u8(vsetq_lane_u8(last, vsetq_lane_u8(first, vdupq_n_u8(0xFF), 15), 0));
}

}  // namespace lum::simd::inline LUM_ISA
