// The bit reversals reflectBytes chooses from, by name, so that tests run each one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumcrcmodels {

enum class ReflectPath { portable, ssse3, avx2, gfni };

// Whether this processor runs the path; LUM_DISABLE_FEATURES (comma-separated,
// "ssse3", "avx2", "gfni"), read once, turns paths off.
bool reflectPathRuns(ReflectPath path);

// The fastest path that runs: the one reflectBytes takes.
ReflectPath chosenReflectPath();

const char* reflectPathName(ReflectPath path);

// reflectBytes through the given path, which must run.
void reflectBytesWith(ReflectPath path, const uint8_t* src, uint8_t* dst, size_t n);

}  // namespace lumcrcmodels
