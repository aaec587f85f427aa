// The fixed CRCs ask the core library, at every call, whether the carry-less
// path may run; the answer is never kept here.
#pragma once

#include "lumcore.h"

namespace lum {

inline bool clmulAllowed() { return ownGetFeature(lumFeatureClmul) != 0; }

}  // namespace lum
