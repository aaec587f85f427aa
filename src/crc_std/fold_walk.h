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

// The blocks of src[0..end), end a multiple of 16 and at least kFoldLanes
// blocks: block i goes to lane i mod kFoldLanes, so that the multiplies of one
// pass do not wait on each other. At the end each lane moves on to the
// position of the last block, and the lanes are added up.
inline Vec128 foldLanes(const uint8_t* src, Vec128 first, size_t end, const FoldKeys& keys) {
    static_assert(16 * kFoldLanes == simd::kPassBytes, "one pass takes a block into every lane");
    Vec128 lanes[kFoldLanes];
    lanes[0] = first;
    // Unrolled, so that the lanes live in registers.
#pragma GCC unroll 16
    for (size_t j = 1; j < kFoldLanes; ++j) lanes[j] = simd::loadBigEndian(src + 16 * j);
    const Vec128 stride = advanceKey(keys, kFoldLanes);
    const size_t p = simd::runPasses(src, simd::kPassBytes, end, [&](size_t at) {
#pragma GCC unroll 16
        for (size_t j = 0; j < kFoldLanes; ++j) {
            lanes[j] = advanceBlocks(lanes[j], stride) ^ simd::loadBigEndian(src + at + 16 * j);
        }
    });
    // The last, partial pass: the first lanes take one block more.
#pragma GCC unroll 16
    for (size_t j = 0; j < kFoldLanes; ++j) {
        if (p + 16 * j < end) lanes[j] = advanceBlocks(lanes[j], stride) ^ simd::loadBigEndian(src + p + 16 * j);
    }
    // Lane j last took block i = j mod kFoldLanes; the last block is end / 16 - 1.
    const size_t lastBlock = end / 16 - 1;
    Vec128 acc = _mm_setzero_si128();
#pragma GCC unroll 16
    for (size_t j = 0; j < kFoldLanes; ++j) {
        acc ^= advanceBlocks(lanes[j], advanceKey(keys, (lastBlock - j) % kFoldLanes));
    }
    return acc;
}

// CRC of src[0..n) with n >= 17. Reads stay inside the message: whole blocks
// from the start, then one 16-byte read ending at the last byte for the rest.
[[gnu::always_inline]] inline uint32_t foldCrc(const uint8_t* src, size_t n, EdgeMasks masks, const FoldKeys& keys) {
    const size_t r = n % 16;
    Vec128 acc = simd::loadBigEndian(src) & blockMask(masks.first, 0xFF);
    // Whole blocks between the first one and the final 16-byte read.
    const size_t middleEnd = n - (r == 0 ? 16 : r);
    if (middleEnd >= 16 * kFoldLanes) {
        acc = foldLanes(src, acc, middleEnd, keys);
    } else {
        for (size_t p = 16; p < middleEnd; p += 16) acc = foldStep(acc, simd::loadBigEndian(src + p), keys);
    }
    // Holds the last byte; with r = 0 it is the last whole block, else it
    // overlaps bytes already folded and only its low r bytes are new.
    const Vec128 last16 = simd::loadBigEndian(src + n - 16) & blockMask(0xFF, masks.last);
    acc = (r == 0) ? foldStep(acc, last16, keys) : partialFold(acc, last16, static_cast<uint32_t>(r), keys);
    return finalReduce(acc, keys);
}

}  // namespace lum
