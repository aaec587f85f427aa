// The generic CRC over the folding engine, shared by the table-driven kernel
// (a caller's record, or a built-in polynomial compiled in) and the 0x18BB7
// kernel: I' placed over the message, short messages read as one number.
#pragma once

// Tuning: helpers always_inline, so that each kernel is one function
// (docs/tuning.md#always-inline).

#include <cstddef>
#include <cstdint>

#include "fold/fold.h"
#include "fold/vec128.h"
#include "gf2/instruction_set.h"
#include "lumee9.h"

namespace lum::inline LUM_ISA {

using simd::Vec128;

// I' = init aligned to the top of 32 bits (bits at or above the width drop
// out), placed over the first 32 message bits.
inline Vec128 initOnTop(uint32_t init, uint32_t shift) { return simd::fromTopWord32(init << shift); }

// Below 16 bytes the message M is read as one number and I' moved down beside
// it by a byte shuffle: from 4 bytes on to M + I' * x^(8 len - 32), and for 1 to
// 3 bytes straight to the word M * x^32 + I' * x^(8 len).
template <typename Reduce>
[[gnu::always_inline]] inline uint32_t shortCrc(const uint8_t* src, size_t len, Vec128 initTop, const Reduce& reduce) {
    const Vec128 message = simd::loadShortNumber(src, len);
    if (len >= 4) return fold::reduceToCrc(message ^ simd::topBytesDown(initTop, simd::topDownControl(len)), reduce);
    const Vec128 word = simd::halvesUp32(message) ^ simd::topBytesDown(initTop, simd::topDownControl(len + 4));
    return fold::reduceWordToCrc(word, reduce);
}

// Stores the generic CRC of src[0..len), len >= 1, with the constants of `keys`.
template <typename Keys>
[[gnu::always_inline]] inline LumStatus optPolyCrc(const uint8_t* src, size_t len, uint32_t init, const Keys& keys,
                                                   uint32_t* crcOut) {
    const auto reduce = keys.reduce();
    const Vec128 initTop = initOnTop(init, reduce.shift);
    // The first 16 bytes with I' over them, read only once len is known to hold them.
    const auto firstBlock = [&]() __attribute__((always_inline)) { return simd::loadBigEndian(src) ^ initTop; };
    const auto byFolding = [&]() __attribute__((always_inline)) {
        return fold::dispatchByWidth(src, len, firstBlock(), keys, crcOut);
    };
    // Long messages are told apart first: their road then takes one test fewer.
    // A caller's record tells its kernels' lengths apart before that, so that
    // they jump away after one test, not two (1 to 2 % from 129 to 300 bytes at
    // 128 bits); built-in constants keep one test for 8 and 16 bytes (7 %).
    if constexpr (!Keys::kKeysInCode) {
        if (len >= fold::kWideFrom<Keys>) return byFolding();
    }
    if (len > 16) return byFolding();
    *crcOut =
        len < 16 ? shortCrc(src, len, initTop, reduce) : fold::reduceToCrc(firstBlock(), reduce);  // one block as it is
    return lumStatusOk;
}

}  // namespace lum::inline LUM_ISA
