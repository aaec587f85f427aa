// Processor-feature query: detect once, then answer with one load and one test;
// honour LUM_DISABLE_FEATURES.
#include "lumcore.h"

#include "feature_detection.h"

#include <atomic>
#include <cstdlib>

namespace {

using lum::features::detectProcessorFeatures;

constexpr uint64_t kKnownFeatures = lumFeatureClmul;
// Never a feature: the set of bits that answer zero always holds it, so that
// the set, once computed, is never zero.
constexpr uint64_t kNeverAFeature = 1ULL << 63;
static_assert((kKnownFeatures & kNeverAFeature) == 0);

// The bits that answer zero (unknown, missing or disabled), 0 until computed.
// Constant-initialised: no constructor runs when the library loads. Relaxed
// accesses are enough: the word is the whole answer, nothing is published with it.
constinit std::atomic<uint64_t> unansweredFeatures{0};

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
