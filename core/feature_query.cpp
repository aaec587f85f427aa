// Processor-feature query: detect once, then answer with one load and one test;
// honour LUM_DISABLE_FEATURES.
#include "lumcore.h"

#include "feature_detection.h"

#include <atomic>
#include <cstdlib>

#if defined(__x86_64__)
#include <cpuid.h>
#elif defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

namespace {

constexpr uint64_t kKnownFeatures = lumFeatureClmul;
// Never a feature: the set of bits that answer zero always holds it, so that
// the set, once computed, is never zero.
constexpr uint64_t kNeverAFeature = 1ULL << 63;
static_assert((kKnownFeatures & kNeverAFeature) == 0);

// The bits that answer zero (unknown, missing or disabled), 0 until computed.
// Constant-initialised: no constructor runs when the library loads. Relaxed
// accesses are enough: the word is the whole answer, nothing is published with it.
constinit std::atomic<uint64_t> unansweredFeatures{0};

#if defined(__x86_64__)
uint64_t detectProcessorFeatures() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
    const bool pclmul = (ecx & bit_PCLMUL) != 0;
    const bool avx = (ecx & bit_AVX) != 0;
    const bool osxsave = (ecx & bit_OSXSAVE) != 0;
    using lum::features::kYmmState;
    const bool osSavesYmm = osxsave && (lum::features::readXcr0() & kYmmState) == kYmmState;
    return (pclmul && avx && osSavesYmm) ? lumFeatureClmul : 0;
}
#elif defined(__aarch64__)
// NEON is part of every AArch64 processor; PMULL comes with the crypto
// extension, which Linux reports among the hardware capabilities.
uint64_t detectProcessorFeatures() { return (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0 ? lumFeatureClmul : 0; }
#endif

// The first call's work, out of the answer's way: the first set published
// wins, so every caller sees one answer per process.
[[gnu::noinline, gnu::cold]] uint64_t computeUnanswered() {
    const uint64_t disabled = lum::features::parseDisabledFeatures(std::getenv("LUM_DISABLE_FEATURES"));
    const uint64_t computed = ~(detectProcessorFeatures() & ~disabled & kKnownFeatures);
    uint64_t published = 0;
    if (unansweredFeatures.compare_exchange_strong(published, computed, std::memory_order_relaxed)) return computed;
    return published;
}

}  // namespace

extern "C" LUMCORE_API int32_t ownGetFeature(uint64_t featureMask) {
    uint64_t unanswered = unansweredFeatures.load(std::memory_order_relaxed);
    if (unanswered == 0) [[unlikely]] {
        unanswered = computeUnanswered();
    }
    return (featureMask & unanswered) == 0 ? 1 : 0;
}
