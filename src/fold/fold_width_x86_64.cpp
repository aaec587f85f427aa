// The widest fold x86-64 allows, as CPUID and XGETBV report once.
#include "feature_detection.h"
#include "fold/fold.h"

namespace lum::fold {

FoldWidth widestSupportedFoldWidth() {
    const uint64_t supported = features::detectProcessorFeatures();
    if ((supported & features::kVpclmul) == 0) return FoldWidth::k128;
    return (supported & features::kAvx512) != 0 ? FoldWidth::k512 : FoldWidth::k256;
}

}  // namespace lum::fold
