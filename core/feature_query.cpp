// Processor-feature query: detect once, then answer with one load and one test;
// honour LUM_DISABLE_FEATURES.
#include "lumcore.h"

#include <atomic>
#include <cpuid.h>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kKnownFeatures = lumFeatureClmul;
// Never a feature: the set of bits that answer zero always holds it, so that
// the set, once computed, is never zero.
constexpr uint64_t kNeverAFeature = 1ULL << 63;
static_assert((kKnownFeatures & kNeverAFeature) == 0);

struct FeatureName {
    const char* name;
    uint64_t bit;
};
constexpr FeatureName kFeatureNames[] = {{"clmul", lumFeatureClmul}};

// The bits that answer zero (unknown, missing or disabled), 0 until computed.
// Constant-initialised: no constructor runs when the library loads. Relaxed
// accesses are enough: the word is the whole answer, nothing is published with it.
constinit std::atomic<uint64_t> unansweredFeatures{0};

uint64_t readXcr0() {
    uint32_t lo = 0;
    uint32_t hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

uint64_t detectProcessorFeatures() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
    const bool pclmul = (ecx & bit_PCLMUL) != 0;
    const bool avx = (ecx & bit_AVX) != 0;
    const bool osxsave = (ecx & bit_OSXSAVE) != 0;
    // XGETBV faults unless the OS has enabled it, so ask only after OSXSAVE.
    constexpr uint64_t kXmmYmmState = 0x6;
    const bool osSavesYmm = osxsave && (readXcr0() & kXmmYmmState) == kXmmYmmState;
    return (pclmul && avx && osSavesYmm) ? lumFeatureClmul : 0;
}

// Features named in a comma-separated list; blanks around names are ignored,
// unknown names are ignored.
uint64_t parseDisabledFeatures(const char* list) {
    uint64_t disabled = 0;
    while (list != nullptr && *list != '\0') {
        const char* end = std::strchr(list, ',');
        const size_t length = end ? static_cast<size_t>(end - list) : std::strlen(list);
        size_t first = 0;
        size_t last = length;
        while (first < last && list[first] == ' ') ++first;
        while (last > first && list[last - 1] == ' ') --last;
        for (const FeatureName& feature : kFeatureNames) {
            if (std::strlen(feature.name) == last - first &&
                std::strncmp(list + first, feature.name, last - first) == 0) {
                disabled |= feature.bit;
            }
        }
        list = end ? end + 1 : nullptr;
    }
    return disabled;
}

// The first call's work, out of the answer's way: the first set published
// wins, so every caller sees one answer per process.
[[gnu::noinline, gnu::cold]] uint64_t computeUnanswered() {
    const uint64_t disabled = parseDisabledFeatures(std::getenv("LUM_DISABLE_FEATURES"));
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
