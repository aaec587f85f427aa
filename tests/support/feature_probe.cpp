// The interposed feature query of the test executables.
#include "feature_probe.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace lumtest {
namespace {

std::atomic<int> forcedAnswer{static_cast<int>(FeatureAnswer::FromCore)};
std::atomic<uint64_t> calls{0};

using FeatureQuery = int32_t (*)(uint64_t);

FeatureQuery coreQuery() {
    static const FeatureQuery query = [] {
        void* symbol = dlsym(RTLD_NEXT, "ownGetFeature");
        if (symbol == nullptr) std::abort();
        return reinterpret_cast<FeatureQuery>(symbol);
    }();
    return query;
}

}  // namespace

void setFeatureAnswer(FeatureAnswer answer) { forcedAnswer.store(static_cast<int>(answer)); }
uint64_t featureCalls() { return calls.load(); }
void resetFeatureCalls() { calls.store(0); }
bool coreAllowsClmul() { return coreQuery()(0x800) != 0; }

bool hardwareHasClmul() { return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("avx"); }

std::vector<FeatureAnswer> forcibleAnswers() {
    if (hardwareHasClmul()) return {FeatureAnswer::Zero, FeatureAnswer::NonZero};
    return {FeatureAnswer::Zero};
}

}  // namespace lumtest

extern "C" __attribute__((visibility("default"))) int32_t ownGetFeature(uint64_t featureMask) {
    using lumtest::FeatureAnswer;
    lumtest::calls.fetch_add(1);
    switch (static_cast<FeatureAnswer>(lumtest::forcedAnswer.load())) {
        case FeatureAnswer::Zero: return 0;
        case FeatureAnswer::NonZero: return 1;
        case FeatureAnswer::FromCore: break;
    }
    return lumtest::coreQuery()(featureMask);
}
