// The engine's 512-bit vector type: four blocks per register, VPCLMULQDQ with
// AVX-512 F and BW (VL for the three-way XOR of 128-bit lanes). Only the
// 512-bit kernel includes it, compiled for those instructions.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fold/vec128.h"
#include "gf2/instruction_set.h"

namespace lum::fold::inline LUM_ISA {

struct Vector512 {
    using Reg = __m512i;
    using Block = simd::Vec128;
    static constexpr size_t kBlocks = 4;

    static Reg byteReverseLanes(Reg v) {
        // Byte 15 - i of each lane to byte i (set4 rather than a broadcast,
        // whose header GCC 12 warns about).
        const Reg reverse =
            _mm512_set4_epi64(0x0001020304050607, 0x08090A0B0C0D0E0F, 0x0001020304050607, 0x08090A0B0C0D0E0F);
        return _mm512_shuffle_epi8(v, reverse);
    }
    // Each 16-byte block becomes a number of the bit order in its own lane.
    template <BitOrder kOrder = BitOrder::kMsbFirst>
    static Reg load(const uint8_t* p) {
        return inOrder<kOrder>(_mm512_loadu_si512(p));
    }
    // The four blocks at p with only the last `keep` (1 to 3) read; the lanes
    // before them are zero. A masked load reads nothing it masks off.
    template <BitOrder kOrder = BitOrder::kMsbFirst>
    static Reg loadLastBlocks(const uint8_t* p, size_t keep) {
        const auto lanes = static_cast<__mmask8>(0xFFu << (2 * (kBlocks - keep)));
        return inOrder<kOrder>(_mm512_maskz_loadu_epi64(lanes, p));
    }
    template <BitOrder kOrder>
    static Reg inOrder(Reg bytes) {
        if constexpr (kOrder == BitOrder::kLsbFirst) return bytes;
        return byteReverseLanes(bytes);
    }
    static Reg broadcast(KeyPair k) {
        const auto high = static_cast<int64_t>(k.high);
        const auto low = static_cast<int64_t>(k.low);
        return _mm512_set4_epi64(high, low, high, low);
    }
    // The pair of 32-bit powers at p as the operands of every lane: each in
    // the upper half of its 64-bit word (operandOf). Zero-masked forms, as in
    // laneKeysOfRun, for GCC 12's header.
    static Reg broadcastOperandsOf(const uint32_t* p) {
        int64_t pair;
        std::memcpy(&pair, p, sizeof pair);
        return _mm512_maskz_slli_epi64(0xFF, _mm512_maskz_cvtepu32_epi64(0xFF, _mm256_set1_epi64x(pair)), 32);
    }
    static Reg laneKeys(const KeyPair (&k)[kBlocks]) {
        const auto word = [](uint64_t w) { return static_cast<int64_t>(w); };
        return _mm512_set_epi64(word(k[3].high), word(k[3].low), word(k[2].high), word(k[2].low), word(k[1].high),
                                word(k[1].low), word(k[0].high), word(k[0].low));
    }
    // Lane i takes the pair of the run for 3 - i blocks: words 0 to 7 (32
    // bytes, all in the run) in one load, the first replaced, then reordered
    // and widened (zero-masked, like lane() below, for GCC 12's header).
    static Reg laneKeysOfRun(KeyWordRun run) {
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.words));
        const __m256i first = _mm256_castsi128_si256(_mm_cvtsi32_si128(static_cast<int>(run.first)));
        const __m256i pairsDown = _mm256_setr_epi32(6, 7, 4, 5, 2, 3, 0, 1);
        const __m256i ordered = _mm256_permutevar8x32_epi32(_mm256_blend_epi32(words, first, 0x01), pairsDown);
        return _mm512_maskz_cvtepu32_epi64(0xFF, ordered);
    }
    static Reg fold(Reg v, Reg key) {
        return _mm512_clmulepi64_epi128(v, key, 0x00) ^ _mm512_clmulepi64_epi128(v, key, 0x11);
    }
    // Both products and the data merged by one three-way XOR (truth table 0x96).
    static Reg fold(Reg v, Reg key, Reg add) {
        return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(v, key, 0x00), _mm512_clmulepi64_epi128(v, key, 0x11),
                                         add, 0x96);
    }
    // Low halves by the low words of lowKeys, high halves by the low words of
    // highKeys: each key register feeds one product, so that a constant one
    // is read as the product's operand rather than by a load of its own.
    static Reg foldHalves(Reg v, Reg lowKeys, Reg highKeys) {
        return _mm512_clmulepi64_epi128(v, lowKeys, 0x00) ^ _mm512_clmulepi64_epi128(v, highKeys, 0x01);
    }
    static Reg foldHalves(Reg v, Reg lowKeys, Reg highKeys, Reg add) {
        return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(v, lowKeys, 0x00),
                                         _mm512_clmulepi64_epi128(v, highKeys, 0x01), add, 0x96);
    }
    static Reg replaceFirstBlock(Reg loaded, Block first) { return _mm512_inserti32x4(loaded, first, 0); }
    // The zero-masked extract: the plain one's header trips GCC 12's
    // uninitialised-value warning.
    template <int kLane>
    static Block lane(Reg v) {
        return _mm512_maskz_extracti32x4_epi32(0xF, v, kLane);
    }
    static Block sumLanes(Reg v) {
        const Block three = _mm_ternarylogic_epi64(lane<0>(v), lane<1>(v), lane<2>(v), 0x96);
        return three ^ lane<3>(v);
    }
};

}  // namespace lum::fold::inline LUM_ISA
