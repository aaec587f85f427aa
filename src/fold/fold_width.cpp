// The fold width of this process: the processor's widest (fold_width_<arch>.cpp),
// capped by LUM_DISABLE_FEATURES, decided once and cached.
#include "fold/fold.h"

#include <cstdlib>

#include "feature_detection.h"

namespace lum::fold {

FoldWidth cappedFoldWidth(FoldWidth supported, const char* disabledList) {
    const uint64_t disabled = features::parseDisabledFeatures(disabledList);
    if (disabled & features::kVpclmul) return FoldWidth::k128;
    if ((disabled & features::kAvx512) && supported == FoldWidth::k512) return FoldWidth::k256;
    return supported;
}

FoldWidth decideFoldWidth() {
    const FoldWidth width = cappedFoldWidth(widestSupportedFoldWidth(), std::getenv("LUM_DISABLE_FEATURES"));
    allowedFoldWidthCache.store(width, std::memory_order_relaxed);
    return width;
}

}  // namespace lum::fold
