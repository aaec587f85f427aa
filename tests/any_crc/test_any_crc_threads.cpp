// One record shared by many threads at once, each computing and streaming its
// own messages: every call reads the record alone, so every result is the
// one of a single thread (run under TSan in CI).
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "lumcrc.h"

namespace {

TEST(SharedRecord, ManyThreadsGetTheResultsOfOne) {
    constexpr int kThreads = 8;
    LumCrcModel model{};
    ASSERT_EQ(lumcrc_model_by_name("CRC-64/NVME", &model), lumcrcStatusOk);
    std::vector<std::vector<uint8_t>> messages(kThreads);
    std::vector<uint64_t> expected(kThreads);
    std::mt19937_64 rng(8);
    for (int t = 0; t < kThreads; ++t) {
        messages[t].resize(1000 + 37 * t);
        for (uint8_t& b : messages[t]) b = static_cast<uint8_t>(rng());
        ASSERT_EQ(lumcrc_compute(&model, messages[t].data(), messages[t].size(), &expected[t]), lumcrcStatusOk);
    }
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const std::vector<uint8_t>& m = messages[t];
                uint64_t once = 0, streamed = 0;
                LumCrcState state;
                lumcrc_compute(&model, m.data(), m.size(), &once);
                lumcrc_start(&model, &state);
                lumcrc_update(&model, &state, m.data(), m.size() / 3);
                lumcrc_update(&model, &state, m.data() + m.size() / 3, m.size() - m.size() / 3);
                lumcrc_finish(&model, &state, &streamed);
                if (once != expected[t] || streamed != expected[t]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
