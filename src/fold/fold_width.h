// The widest vector the folding engine may use in this process: decided once,
// from the processor, the operating system and LUM_DISABLE_FEATURES.
#pragma once

#include <atomic>
#include <cstdint>

namespace lum::fold {

enum class FoldWidth : uint8_t {
    kUnknown = 0,  // not decided yet
    k128 = 1,      // PCLMULQDQ (x86-64), PMULL (AArch64)
    k256 = 2,      // VPCLMULQDQ with AVX2, YMM state saved
    k512 = 3,      // VPCLMULQDQ with AVX-512 F, BW and VL, ZMM and opmask state saved
};

// What the processor and the operating system allow, before any setting.
FoldWidth widestSupportedFoldWidth();
// That width, capped by the names in a LUM_DISABLE_FEATURES list (may be null).
FoldWidth cappedFoldWidth(FoldWidth supported, const char* disabledList);

// The width allowed, decided once and kept in the cache below.
FoldWidth decideFoldWidth();

// The one value the library keeps between calls. Racing first callers compute
// the same answer, so a relaxed load and store are enough; it never changes a result.
inline constinit std::atomic<FoldWidth> allowedFoldWidthCache{FoldWidth::kUnknown};

// The width as decided so far: kUnknown until the first decision.
inline FoldWidth cachedFoldWidth() { return allowedFoldWidthCache.load(std::memory_order_relaxed); }

inline FoldWidth allowedFoldWidth() {
    const FoldWidth width = cachedFoldWidth();
    return width != FoldWidth::kUnknown ? width : decideFoldWidth();
}

}  // namespace lum::fold
