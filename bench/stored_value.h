// A trivial export of a shared library of its own: the yardstick for the cost
// of the feature query's call.
#pragma once

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t lumBenchStoredValue(uint64_t key);
