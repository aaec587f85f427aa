// Processor-feature query: detect once, cache lock-free, honour LUM_DISABLE_FEATURES.
#include "lumcore.h"

#include "feature_detection.h"

#include <cpuid.h>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kKnownFeatures = lumFeatureClmul;
// Set in the cache once it holds an answer; never a feature bit.
constexpr uint64_t kComputedFlag = 1ULL << 63;

// Constant-initialised: no constructor runs when the library loads.
constinit std::atomic<uint64_t> cachedFeatures{0};

uint64_t detectProcessorFeatures() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
    const bool pclmul = (ecx & bit_PCLMUL) != 0;
    const bool avx = (ecx & bit_AVX) != 0;
    const bool osxsave = (ecx & bit_OSXSAVE) != 0;
    constexpr uint64_t kXmmYmmState = 0x6;
    const bool osSavesYmm = osxsave && (lum::features::readXcr0() & kXmmYmmState) == kXmmYmmState;
    return (pclmul && avx && osSavesYmm) ? lumFeatureClmul : 0;
}

uint64_t availableFeatures() {
    uint64_t features = cachedFeatures.load(std::memory_order_acquire);
    if (features & kComputedFlag) return features;
    uint64_t computed =
        detectProcessorFeatures() & ~lum::features::parseDisabledFeatures(std::getenv("LUM_DISABLE_FEATURES"));
    computed = (computed & kKnownFeatures) | kComputedFlag;
    // The first answer published wins, so every caller sees one answer per process.
    if (cachedFeatures.compare_exchange_strong(features, computed, std::memory_order_acq_rel)) return computed;
    return features;
}

}  // namespace

extern "C" LUMCORE_API int32_t ownGetFeature(uint64_t featureMask) {
    if ((featureMask & ~kKnownFeatures) != 0) return 0;
    return (availableFeatures() & featureMask) == featureMask ? 1 : 0;
}
