// Throughput benchmarks: one CRC over one message length, bytes per second.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumbench {

// From a control payload to a large buffer; 1056 bytes is a code block of
// 8448 bits, 64 MiB is far beyond every cache.
inline constexpr std::array<int64_t, 10> kLengths = {8, 16, 40, 64, 256, 1056, 4096, 65536, 1 << 20, 64 << 20};
// The same with the short calls of a 5G stack (1, 3 and 5 bytes) and 17, the
// first length at which the fixed CRCs ask the feature query.
inline constexpr std::array<int64_t, 14> kExportLengths = {1,  3,   5,    8,    16,    17,      40,
                                                           64, 256, 1056, 4096, 65536, 1 << 20, 64 << 20};
// Bit runs: a DCI payload (40 bits) and a run just past the short path (140 bits, 18 bytes).
inline constexpr std::array<int64_t, 2> kBitLengths = {40, 140};
// The bit loop would take seconds per call on the largest buffers.
inline constexpr std::array<int64_t, 8> kShortLengths = {8, 16, 40, 64, 256, 1056, 4096, 65536};

// One random message of the longest length, shared by every benchmark.
const uint8_t* message();

// Registers `name/<len>` for each length. `crc(data, len)` returns the CRC and
// is called directly, like a peer's function; calls are independent, as when
// a stack checks many blocks in a row.
template <uint32_t (*crc)(const uint8_t*, size_t)>
void registerCrc(const char* name, std::span<const int64_t> lengths = kLengths) {
    auto* bench = benchmark::RegisterBenchmark(name, [](benchmark::State& state) {
        const uint8_t* data = message();
        const auto len = static_cast<size_t>(state.range(0));
        for (auto _ : state) {
            uint32_t value = crc(data, len);
            benchmark::DoNotOptimize(value);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    });
    for (const int64_t len : lengths) bench->Arg(len);
}

// Registers `name/<bits>`: `crc(data, bits)` over a run of bits from bit 0.
// Bytes per second count the bits' bytes, ceil(bits / 8).
template <uint32_t (*crc)(const uint8_t*, size_t)>
void registerBitCrc(const char* name, std::span<const int64_t> bitLengths) {
    auto* bench = benchmark::RegisterBenchmark(name, [](benchmark::State& state) {
        const uint8_t* data = message();
        const auto bits = static_cast<size_t>(state.range(0));
        for (auto _ : state) {
            uint32_t value = crc(data, bits);
            benchmark::DoNotOptimize(value);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ((state.range(0) + 7) / 8));
    });
    for (const int64_t bits : bitLengths) bench->Arg(bits);
}

// Static registration from each source file: `const bool x = registered([] { ... });`
template <typename Register>
bool registered(Register registerAll) {
    registerAll();
    return true;
}

}  // namespace lumbench
