// The core library's feature query, as the processor and LUM_DISABLE_FEATURES decide.
#include <gtest/gtest.h>

#if defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "environment.h"
#include "feature_detection.h"
#include "lumcore.h"

namespace {

#if defined(__aarch64__)
// PMULL reported by Linux.
bool processorAllowsClmul() { return (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0; }
#else
// PCLMULQDQ and AVX as the compiler's runtime reports them; its AVX also
// needs the operating system to save the XMM and YMM state.
bool processorAllowsClmul() { return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("avx"); }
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

#if defined(__x86_64__)
using lum::features::CpuidWords;
using lum::features::kAvx512;
using lum::features::kVpclmul;

// The widths the CRC library folds at, as the features that allow them.
constexpr uint64_t kFold128 = 0;
constexpr uint64_t kFold256 = kVpclmul;
constexpr uint64_t kFold512 = kVpclmul | kAvx512;

// Words of processors this suite never runs on, each beside what it allows:
// recorded ones (qemu's CPU models, this Zen 3) and the same with single bits
// changed where a decision turns on that bit alone.
constexpr CpuidWords kZen3 = {0xfffa3203, 0x219c07ab, 0x0040069c, 0x207};
constexpr uint32_t kAvx512Bits = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
constexpr CpuidWords kZen4 = {kZen3.leaf1Ecx, kZen3.leaf7Ebx | kAvx512Bits, kZen3.leaf7Ecx, 0x2e7};

struct WordsCase {
    const char* processor;
    CpuidWords words;
    uint64_t allowed;
};
const WordsCase kWordsCases[] = {
    {"Westmere: PCLMULQDQ, no AVX, no XSAVE", {0x82982203, 0, 0, 0}, 0},
    {"SandyBridge: AVX and PCLMULQDQ", {0x9e982203, 0, 0, 0x7}, lumFeatureClmul | kFold128},
    // INVPCID is bit 10 of leaf 7's EBX, VPCLMULQDQ bit 10 of its ECX.
    {"Haswell: AVX2 and INVPCID, no VPCLMULQDQ", {0xfed83203, 0x000007a9, 0, 0x7}, lumFeatureClmul | kFold128},
    {"Zen 3 without VPCLMULQDQ (INVPCID stays)",
     {kZen3.leaf1Ecx, kZen3.leaf7Ebx, kZen3.leaf7Ecx & ~bit_VPCLMULQDQ, kZen3.xcr0},
     lumFeatureClmul | kFold128},
    {"qemu max without PCLMULQDQ: AVX2", {0xfed83209, 0x01d843a9, 0x8001020c, 0x21f}, 0},
    {"Zen 3: AVX2 and VPCLMULQDQ, no AVX-512", kZen3, lumFeatureClmul | kFold256},
    {"Zen 3 without AVX2", {kZen3.leaf1Ecx, kZen3.leaf7Ebx & ~bit_AVX2, kZen3.leaf7Ecx, kZen3.xcr0},
     lumFeatureClmul | kFold128},
    {"Zen 4: AVX-512 F, BW and VL with ZMM state", kZen4, lumFeatureClmul | kFold512},
    {"Zen 4 bits, XCR0 without opmask and ZMM state", {kZen4.leaf1Ecx, kZen4.leaf7Ebx, kZen4.leaf7Ecx, 0x207},
     lumFeatureClmul | kFold256},
    {"Zen 4 bits, XCR0 without opmask", {kZen4.leaf1Ecx, kZen4.leaf7Ebx, kZen4.leaf7Ecx, 0x2c7},
     lumFeatureClmul | kFold256},
    {"Zen 4 bits, XCR0 without ZMM_Hi256", {kZen4.leaf1Ecx, kZen4.leaf7Ebx, kZen4.leaf7Ecx, 0x2a7},
     lumFeatureClmul | kFold256},
    {"Zen 4 bits, XCR0 without Hi16_ZMM", {kZen4.leaf1Ecx, kZen4.leaf7Ebx, kZen4.leaf7Ecx, 0x267},
     lumFeatureClmul | kFold256},
    {"Zen 4 without AVX-512 F", {kZen4.leaf1Ecx, kZen4.leaf7Ebx & ~bit_AVX512F, kZen4.leaf7Ecx, kZen4.xcr0},
     lumFeatureClmul | kFold256},
    {"Zen 4 without AVX-512 BW", {kZen4.leaf1Ecx, kZen4.leaf7Ebx & ~bit_AVX512BW, kZen4.leaf7Ecx, kZen4.xcr0},
     lumFeatureClmul | kFold256},
    {"Zen 4 without AVX-512 VL", {kZen4.leaf1Ecx, kZen4.leaf7Ebx & ~bit_AVX512VL, kZen4.leaf7Ecx, kZen4.xcr0},
     lumFeatureClmul | kFold256},
    // Without OSXSAVE no XCR0 is read: whatever the word holds, nothing with AVX.
    {"Zen 4 with OSXSAVE clear", {kZen4.leaf1Ecx & ~bit_OSXSAVE, kZen4.leaf7Ebx, kZen4.leaf7Ecx, kZen4.xcr0}, 0},
    {"Zen 4 with AVX clear", {kZen4.leaf1Ecx & ~bit_AVX, kZen4.leaf7Ebx, kZen4.leaf7Ecx, kZen4.xcr0}, 0},
    {"Zen 4 bits, XCR0 with XMM state alone", {kZen4.leaf1Ecx, kZen4.leaf7Ebx, kZen4.leaf7Ecx, 0x3}, 0},
    {"Zen 4 bits, XCR0 with YMM but not XMM state", {kZen4.leaf1Ecx, kZen4.leaf7Ebx, kZen4.leaf7Ecx, 0x2e5}, 0},
};

// What the core answers for and the CRC library's widest fold, both decided
// from these words alone.
TEST(ProcessorFeatures, DecidedFromTheWordsOfEachProcessor) {
    for (const WordsCase& c : kWordsCases) {
        EXPECT_EQ(lum::features::processorFeaturesOf(c.words), c.allowed) << c.processor;
    }
}

// The words this processor reports give what the compiler's own runtime finds.
TEST(ProcessorFeatures, ThisProcessorsWordsAreRead) {
    const uint64_t allowed = lum::features::processorFeaturesOf(lum::features::readCpuidWords());
    EXPECT_EQ((allowed & lumFeatureClmul) != 0, processorAllowsClmul());
    const bool vpclmul = __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2");
    const bool avx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    EXPECT_EQ((allowed & kVpclmul) != 0, vpclmul);
    EXPECT_EQ((allowed & kAvx512) != 0, vpclmul && avx512);
}
#endif

}  // namespace
