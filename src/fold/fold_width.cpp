// The fold width of this process: CPUID and XGETBV once, then the cache.
#include "fold/fold_width.h"

#include <cpuid.h>

#include <cstdlib>

#include "feature_detection.h"

namespace lum::fold {
namespace {

constexpr uint64_t kYmmState = 0x6;   // XCR0: SSE and AVX state
constexpr uint64_t kZmmState = 0xE6;  // and the opmask, ZMM_Hi256 and Hi16_ZMM state

}  // namespace

FoldWidth widestSupportedFoldWidth() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return FoldWidth::k128;
    if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return FoldWidth::k128;
    const uint64_t saved = features::readXcr0();
    if ((saved & kYmmState) != kYmmState || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return FoldWidth::k128;
    }
    const bool vpclmul = (ecx & bit_VPCLMULQDQ) != 0;
    if (!vpclmul || (ebx & bit_AVX2) == 0) return FoldWidth::k128;
    const bool avx512 = (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512BW) != 0 && (ebx & bit_AVX512VL) != 0;
    return avx512 && (saved & kZmmState) == kZmmState ? FoldWidth::k512 : FoldWidth::k256;
}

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
