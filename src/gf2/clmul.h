// Run-time GF(2) helpers over 128-bit values: carry-less products, byte-order
// loads and byte shifts. Intrinsics live here so that kernels read as algebra.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace lum::simd {

using Vec128 = __m128i;

// Products of one 64-bit half of a with one of k (a.lo*k.lo, a.hi*k.hi, ...).
inline Vec128 clmulLoLo(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x00); }
inline Vec128 clmulHiLo(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x01); }
inline Vec128 clmulLoHi(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x10); }
inline Vec128 clmulHiHi(Vec128 a, Vec128 k) { return _mm_clmulepi64_si128(a, k, 0x11); }

// GCC and Clang define ^, & and | on vector types: they compile to the
// same XOR, AND and OR instructions as the intrinsics.

// Two 64-bit words as one value: hi is bits 127..64, lo bits 63..0.
inline Vec128 makeVec(uint64_t hi, uint64_t lo) {
    return _mm_set_epi64x(static_cast<int64_t>(hi), static_cast<int64_t>(lo));
}
inline uint64_t lowWord(Vec128 v) { return static_cast<uint64_t>(_mm_cvtsi128_si64(v)); }
inline uint64_t highWord(Vec128 v) { return static_cast<uint64_t>(_mm_extract_epi64(v, 1)); }

// Bytes in reverse order: 16 message bytes become one big-endian number, the
// first byte in bits 127..120, each byte keeping its own bit order.
inline Vec128 byteReverse(Vec128 v) {
    const Vec128 reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(v, reverse);
}
inline Vec128 loadUnaligned(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline Vec128 loadBigEndian(const uint8_t* p) { return byteReverse(loadUnaligned(p)); }

// Shuffle controls for byte shifts by a run-time count r (0..16): the 16-byte
// window at 16 - r shifts left by r bytes (an index with bit 7 set gives zero);
// the same window with bit 7 flipped moves the top r bytes to the bottom.
alignas(16) inline constexpr uint8_t kShiftControl[32] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

inline Vec128 shiftLeftControl(size_t r) { return loadUnaligned(kShiftControl + 16 - r); }
inline Vec128 flipControl(Vec128 control) { return control ^ _mm_set1_epi8(static_cast<char>(0x80)); }

// v shifted left by r bytes (times x^(8r), truncated to 128 bits).
inline Vec128 shiftLeftBytes(Vec128 v, Vec128 leftControl) { return _mm_shuffle_epi8(v, leftControl); }
// v shifted right by 16 - r bytes: the top r bytes moved to the bottom.
inline Vec128 topBytesDown(Vec128 v, Vec128 leftControl) { return _mm_shuffle_epi8(v, flipControl(leftControl)); }

}  // namespace lum::simd
