// The 128-bit primitives on x86-64: PCLMULQDQ and SSSE3/SSE4.1 in the AVX
// encoding, the library's own flags. vec128.h builds the shared helpers on them.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "gf2/instruction_set.h"

namespace lum::simd::inline LUM_ISA {

using Vec128 = __m128i;

// Products of one 64-bit half of a with one of k (a.lo*k.lo, a.hi*k.hi, ...).
inline Vec128 clmulLoLo(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x00); }
inline Vec128 clmulHiLo(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x01); }
inline Vec128 clmulLoHi(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x10); }
inline Vec128 clmulHiHi(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x11); }

// Two 64-bit words as one value: hi is bits 127..64, lo bits 63..0.
inline Vec128 makeVec(uint64_t hi, uint64_t lo) {
    return _mm_set_epi64x(static_cast<int64_t>(hi), static_cast<int64_t>(lo));
}
// A 64-bit word in the low half, zero above.
inline Vec128 fromLowWord(uint64_t lo) { return _mm_cvtsi64_si128(static_cast<int64_t>(lo)); }
// A 32-bit word in bits 127..96, zero below.
inline Vec128 fromTopWord32(uint32_t top) { return _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(top)), 12); }
inline uint64_t lowWord(Vec128 v) { return static_cast<uint64_t>(_mm_cvtsi128_si64(v)); }
inline uint64_t highWord(Vec128 v) { return static_cast<uint64_t>(_mm_extract_epi64(v, 1)); }
inline uint32_t lowWord32(Vec128 v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(v)); }

// The low half alone, the high half alone moved down, the low half times x^32.
inline Vec128 lowHalf(Vec128 v) { return _mm_move_epi64(v); }
inline Vec128 highHalfDown(Vec128 v) { return _mm_srli_si128(v, 8); }
inline Vec128 lowHalfUp(Vec128 v) { return _mm_slli_si128(v, 8); }
inline Vec128 lowHalfTimesX32(Vec128 v) { return _mm_slli_si128(lowHalf(v), 4); }
// Each 64-bit half shifted on its own by 32 bits.
inline Vec128 halvesUp32(Vec128 v) { return _mm_slli_epi64(v, 32); }
inline Vec128 halvesDown32(Vec128 v) { return _mm_srli_epi64(v, 32); }
// The whole value shifted down by 32 bits.
inline Vec128 down32(Vec128 v) { return _mm_srli_si128(v, 4); }

// Bytes in reverse order: 16 message bytes become one big-endian number, the
// first byte in bits 127..120, each byte keeping its own bit order.
inline Vec128 byteReverse(Vec128 v) {
    const Vec128 reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(v, reverse);
}
inline Vec128 loadUnaligned(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Byte i of the result is byte control[i] of v, zero where control[i] has bit 7 set.
inline Vec128 shuffleBytes(Vec128 v, Vec128 control) { return _mm_shuffle_epi8(v, control); }

// Byte by byte: from `whereSet` where bit 7 of `mask` is set, else from `whereClear`.
inline Vec128 blendBytes(Vec128 whereClear, Vec128 whereSet, Vec128 mask) {
    return _mm_blendv_epi8(whereClear, whereSet, mask);
}

// AND-mask for a big-endian block: `first` on its top byte, `last` on its bottom byte.
inline Vec128 blockMask(uint8_t first, uint8_t last) {
    const Vec128 ones = _mm_set1_epi8(static_cast<char>(0xFF));
    return _mm_insert_epi8(_mm_insert_epi8(ones, first, 15), last, 0);
}

}  // namespace lum::simd::inline LUM_ISA
