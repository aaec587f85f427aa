// The 256-bit folding ceiling (VPCLMULQDQ with AVX2) and the memory-read
// ceiling (AVX2 loads), this file alone compiled for them; registered only
// where the processor has them.
#include <immintrin.h>

#include "ceiling.h"
#include "fold/vec256.h"

namespace {

// Every byte of the message read once, in four independent streams of
// 32-byte loads: the rate at which one core reads memory.
void memoryRead(benchmark::State& state) {
    const uint8_t* data = lumbench::message();
    const auto len = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        __m256i sum[4] = {};
        for (size_t at = 0; at + 128 <= len; at += 128) {
#pragma GCC unroll 4
            for (size_t j = 0; j < 4; ++j) {
                sum[j] ^= _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + 32 * j));
            }
        }
        for (auto& s : sum) benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

const bool kRegistered = lumbench::registered([] {
    if (!__builtin_cpu_supports("avx2")) return;
    auto* read = benchmark::RegisterBenchmark("memory_read", memoryRead);
    for (const int64_t len : {4096, 65536, 1 << 20, 64 << 20}) read->Arg(len);
    if (!__builtin_cpu_supports("vpclmulqdq")) return;
    benchmark::RegisterBenchmark("ceiling_256bit", lumbench::foldCeiling<lum::fold::Vector256>)
        ->Arg(lumbench::kCeilingBytes);
});

}  // namespace
