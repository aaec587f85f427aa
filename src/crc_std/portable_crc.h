// The portable computation of the fixed CRCs: no carry-less multiply, no table.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crc_std/std_crc.h"
#include "gf2/bitwise_crc.h"

namespace lum {

// W * x^n mod P for a 32-bit word W: the sum of the constants whose bit is set
// in W. SSE2 compares pick four at a time, with no branch and no lookup.
inline uint32_t wordTimesXn(uint32_t word, const WordConstants& k) {
    const __m128i w = _mm_set1_epi32(static_cast<int>(word));
    __m128i bits = _mm_set_epi32(8, 4, 2, 1);
    __m128i sum = _mm_setzero_si128();
#pragma GCC unroll 8
    for (int i = 0; i < 32; i += 4) {
        const __m128i chosen = _mm_cmpeq_epi32(_mm_and_si128(w, bits), bits);
        const __m128i constants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&k.timesXn[i]));
        sum = _mm_xor_si128(sum, _mm_and_si128(chosen, constants));
        bits = _mm_slli_epi32(bits, 4);
    }
    sum = _mm_xor_si128(sum, _mm_shuffle_epi32(sum, 0x4E));  // lanes 0^2, 1^3
    sum = _mm_xor_si128(sum, _mm_shuffle_epi32(sum, 0xB1));  // and then all four
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
}

// `count` bytes (0..4) as a big-endian number, the first byte highest.
inline uint32_t bigEndianWord(const uint8_t* src, size_t count) {
    if (count == 4) {
        uint32_t word;
        std::memcpy(&word, src, 4);
        return __builtin_bswap32(word);
    }
    uint32_t word = 0;
    for (size_t i = 0; i < count; ++i) word = (word << 8) | src[i];
    return word;
}

// CRC of src[0..len), len >= 1, a 32-bit word W per step:
// R' = (R * x^32 + W * x^n) mod P = ((R * x^(32 - n)) XOR W) * x^n mod P.
// The first step takes the len mod 4 leading bytes while R is still zero, so
// that every later word is whole and no read passes the end.
inline uint32_t crcWordwise(const uint8_t* src, size_t len, const StdCrc& crc) {
    const size_t lead = len % 4;
    uint32_t r = (lead == 0) ? 0 : wordTimesXn(bigEndianWord(src, lead), crc.word);
    for (size_t i = lead; i < len; i += 4) {
        r = wordTimesXn((r << (32 - crc.width)) ^ bigEndianWord(src + i, 4), crc.word);
    }
    return r;
}

}  // namespace lum
