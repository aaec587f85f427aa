// The ceilings the CRCs are measured against: carry-less folding as fast as
// each vector type can go (independent chains over data in L1), and reading
// memory as fast as one core can (a plain vector read loop).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "fold/fold_keys.h"
#include "throughput.h"

namespace lumbench {

// Eight chains fold a 32 KiB buffer, over and over: every product waits only
// on its own chain, and the loads hit L1.
inline constexpr size_t kCeilingChains = 8;
inline constexpr int64_t kCeilingBytes = 32768;

template <typename V>
void foldCeiling(benchmark::State& state) {
    const uint8_t* data = message();
    constexpr size_t kRegBytes = 16 * V::kBlocks;
    const typename V::Reg key = V::broadcast(lum::fold::deriveAdvance(0x18BB70000, kCeilingChains * V::kBlocks));
    // Every loop over the chains unrolled, so that they live in registers.
    typename V::Reg chain[kCeilingChains];
#pragma GCC unroll 8
    for (size_t j = 0; j < kCeilingChains; ++j) chain[j] = V::load(data + j * kRegBytes);
    for (auto _ : state) {
        for (size_t at = 0; at + kCeilingChains * kRegBytes <= kCeilingBytes; at += kCeilingChains * kRegBytes) {
#pragma GCC unroll 8
            for (size_t j = 0; j < kCeilingChains; ++j)
                chain[j] = V::fold(chain[j], key, V::load(data + at + j * kRegBytes));
        }
        // One copy of the chains escapes, not the chains themselves: their
        // address taken, they would live on the stack.
        typename V::Reg all = chain[0];
#pragma GCC unroll 8
        for (size_t j = 1; j < kCeilingChains; ++j) all = all ^ chain[j];
        benchmark::DoNotOptimize(all);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kCeilingBytes);
}

}  // namespace lumbench
