// The core library's feature query, as the processor and LUM_DISABLE_FEATURES decide.
#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#elif defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "environment.h"
#include "lumcore.h"

namespace {

#if defined(__aarch64__)
// PMULL reported by Linux.
bool processorAllowsClmul() { return (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0; }
#else
// PCLMULQDQ and AVX reported, and the OS saves XMM and YMM state.
bool processorAllowsClmul() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    if (!(ecx & bit_PCLMUL) || !(ecx & bit_AVX) || !(ecx & bit_OSXSAVE)) return false;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 0x6) == 0x6;
}
#endif

bool expectDisabled() {
    const char* expected = std::getenv("LUM_TEST_EXPECT_DISABLED");
    return expected != nullptr && std::string(expected) == "1";
}

TEST(FeatureQuery, AnswersForClmulAsProcessorAndSettingAllow) {
    const bool expected = processorAllowsClmul() && !expectDisabled();
    EXPECT_EQ(ownGetFeature(lumFeatureClmul) != 0, expected);
}

// A mask with any bit the core does not know answers zero, alone or beside
// clmul. Bit 63 above all: the core's cache keeps its "answer computed" flag
// there, so only the guard on unknown bits keeps the query from answering 1.
TEST(FeatureQuery, UnknownFeatureBitsAnswerZero) {
    const uint64_t masks[] = {
        1ULL << 63, lumFeatureClmul | 1ULL << 63,  // the cache's flag
        1ULL << 40, lumFeatureClmul | 1ULL << 40, 1ULL << 62, ~0ULL,  ~lumFeatureClmul,
        0x1,        lumFeatureClmul | 0x1,        0x400,      0x1000, lumFeatureClmul | 0x1000,  // clmul's neighbours
    };
    for (const uint64_t mask : masks) EXPECT_EQ(ownGetFeature(mask), 0) << std::hex << "mask 0x" << mask;
}

TEST(FeatureQuery, SameAnswerOnEveryThread) {
    const int32_t first = ownGetFeature(lumFeatureClmul);
    std::atomic<int> disagreements{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                if ((ownGetFeature(lumFeatureClmul) != 0) != (first != 0)) ++disagreements;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(disagreements.load(), 0);
}

TEST(FeatureQuery, SettingIsReadOnce) {
    const int32_t before = ownGetFeature(lumFeatureClmul);
    lumtest::setEnvironment("LUM_DISABLE_FEATURES", before ? "clmul" : "");
    EXPECT_EQ(ownGetFeature(lumFeatureClmul), before);
}

}  // namespace
