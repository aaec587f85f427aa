// The engine's 256-bit vector type: two blocks per register, VPCLMULQDQ with
// AVX2. Only the 256-bit kernel includes it, compiled for those instructions.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fold/vec128.h"
#include "gf2/instruction_set.h"

namespace lum::fold::inline LUM_ISA {

struct Vector256 {
    using Reg = __m256i;
    using Block = simd::Vec128;
    static constexpr size_t kBlocks = 2;

    // Each 16-byte block becomes a number of the bit order in its own lane.
    template <BitOrder kOrder = BitOrder::kMsbFirst>
    static Reg load(const uint8_t* p) {
        const Reg bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if constexpr (kOrder == BitOrder::kLsbFirst) return bytes;
        const Reg reverse =
            _mm256_broadcastsi128_si256(_mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        return _mm256_shuffle_epi8(bytes, reverse);
    }
    // The two blocks at p with only the last `keep` (1) kept, the first zero.
    template <BitOrder kOrder = BitOrder::kMsbFirst>
    static Reg loadLastBlocks(const uint8_t* p, size_t /*keep: always 1*/) {
        const Block last = simd::loadBlock<kOrder>(p + 16);
        return _mm256_inserti128_si256(_mm256_setzero_si256(), last, 1);
    }
    static Reg broadcast(KeyPair k) { return _mm256_broadcastsi128_si256(simd::makeVec(k.high, k.low)); }
    // The pair of 32-bit powers at p as the operands of both lanes (see Vector512).
    static Reg broadcastOperandsOf(const uint32_t* p) {
        int64_t pair;
        std::memcpy(&pair, p, sizeof pair);
        return _mm256_slli_epi64(_mm256_cvtepu32_epi64(_mm_set1_epi64x(pair)), 32);
    }
    static Reg laneKeys(const KeyPair (&k)[kBlocks]) {
        return _mm256_set_epi64x(static_cast<int64_t>(k[1].high), static_cast<int64_t>(k[1].low),
                                 static_cast<int64_t>(k[0].high), static_cast<int64_t>(k[0].low));
    }
    // Lane i takes the pair of the run for 1 - i blocks (see Vector512).
    static Reg laneKeysOfRun(KeyWordRun run) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.words));
        const __m128i first = _mm_cvtsi32_si128(static_cast<int>(run.first));
        return _mm256_cvtepu32_epi64(_mm_shuffle_epi32(_mm_blend_epi32(words, first, 0x01), _MM_SHUFFLE(1, 0, 3, 2)));
    }
    static Reg fold(Reg v, Reg key) {
        return _mm256_clmulepi64_epi128(v, key, 0x00) ^ _mm256_clmulepi64_epi128(v, key, 0x11);
    }
    static Reg fold(Reg v, Reg key, Reg add) { return fold(v, key) ^ add; }
    // Low halves by the low words of lowKeys, high halves by the low words of
    // highKeys (see Vector512::foldHalves).
    static Reg foldHalves(Reg v, Reg lowKeys, Reg highKeys) {
        return _mm256_clmulepi64_epi128(v, lowKeys, 0x00) ^ _mm256_clmulepi64_epi128(v, highKeys, 0x01);
    }
    static Reg foldHalves(Reg v, Reg lowKeys, Reg highKeys, Reg add) { return foldHalves(v, lowKeys, highKeys) ^ add; }
    static Reg replaceFirstBlock(Reg loaded, Block first) { return _mm256_inserti128_si256(loaded, first, 0); }
    static Block sumLanes(Reg v) { return _mm256_castsi256_si128(v) ^ _mm256_extracti128_si256(v, 1); }
};

}  // namespace lum::fold::inline LUM_ISA
