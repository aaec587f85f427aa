// Returns a stored value: a call and a load, nothing else.
#include "stored_value.h"

// Not static: the compiler cannot fold it to a constant, so the call loads it.
__attribute__((visibility("hidden"))) int32_t lumBenchStored = 1;

extern "C" int32_t lumBenchStoredValue(uint64_t key) {
    static_cast<void>(key);
    return lumBenchStored;
}
