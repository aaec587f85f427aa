// The folding walk over n >= 17 message bytes, shared by the byte-stream and
// bit-stream CRCs. The first and last bytes can be masked as they are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crc_std/fold_core.h"

namespace lum {

// Masks for the first and the last message byte (0xFF for whole bytes).
struct EdgeMasks {
    uint8_t first;
    uint8_t last;
};

// AND-mask for a big-endian block: `first` on its top byte, `last` on its bottom byte.
inline Vec128 blockMask(uint8_t first, uint8_t last) {
    const Vec128 ones = _mm_set1_epi8(static_cast<char>(0xFF));
    return _mm_insert_epi8(_mm_insert_epi8(ones, first, 15), last, 0);
}

// CRC of src[0..n) with n >= 17. Reads stay inside the message: whole blocks
// from the start, then one 16-byte read ending at the last byte for the rest.
inline uint32_t foldCrc(const uint8_t* src, size_t n, EdgeMasks masks, const FoldKeys& keys) {
    const size_t r = n % 16;
    Vec128 acc = simd::loadBigEndian(src) & blockMask(masks.first, 0xFF);
    // Whole blocks between the first one and the final 16-byte read.
    const size_t middleEnd = n - (r == 0 ? 16 : r);
    size_t p = 16;
    for (; p + 128 <= middleEnd; p += 128) {
        for (size_t i = 0; i < 128; i += 16) acc = foldStep(acc, simd::loadBigEndian(src + p + i), keys);
    }
    for (; p < middleEnd; p += 16) acc = foldStep(acc, simd::loadBigEndian(src + p), keys);
    // Holds the last byte; with r = 0 it is the last whole block, else it
    // overlaps bytes already folded and only its low r bytes are new.
    const Vec128 last16 = simd::loadBigEndian(src + n - 16) & blockMask(0xFF, masks.last);
    acc = (r == 0) ? foldStep(acc, last16, keys) : partialFold(acc, last16, static_cast<uint32_t>(r), keys);
    return finalReduce(acc, keys);
}

}  // namespace lum
