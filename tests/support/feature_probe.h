// Test executables that link this put a probe between the library and the
// core's ownGetFeature (on Linux the dynamic linker binds the executable's own
// definition first; on Windows the library's import is rebound at start-up).
// The probe counts the calls and can force either answer; by default it passes
// the question on to the core.
#pragma once

#include <cstdint>
#include <vector>

namespace lumtest {

enum class FeatureAnswer { FromCore, Zero, NonZero };

void setFeatureAnswer(FeatureAnswer answer);
uint64_t featureCalls();
void resetFeatureCalls();

// Whether this processor can run the carry-less paths, whatever the core says.
bool hardwareHasClmul();

// The answers a test may force here: zero always, nonzero where the hardware allows.
std::vector<FeatureAnswer> forcibleAnswers();

// Forces an answer for the life of the object and counts from zero.
class ScopedFeatureAnswer {
public:
    explicit ScopedFeatureAnswer(FeatureAnswer answer) {
        setFeatureAnswer(answer);
        resetFeatureCalls();
    }
    ~ScopedFeatureAnswer() { setFeatureAnswer(FeatureAnswer::FromCore); }
    ScopedFeatureAnswer(const ScopedFeatureAnswer&) = delete;
    ScopedFeatureAnswer& operator=(const ScopedFeatureAnswer&) = delete;
};

}  // namespace lumtest
