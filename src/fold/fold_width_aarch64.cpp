// The widest fold AArch64 allows: 128 bits, PMULL's one 64-bit product per
// instruction; the wide names of LUM_DISABLE_FEATURES then change nothing.
#include "fold/fold.h"

namespace lum::fold {

FoldWidth widestSupportedFoldWidth() { return FoldWidth::k128; }

}  // namespace lum::fold
