// The widest fold x86-64 allows: CPUID and XGETBV, asked once.
#include <cpuid.h>

#include "feature_detection.h"
#include "fold/fold_width.h"

namespace lum::fold {

using features::kYmmState;
using features::kZmmState;

FoldWidth widestSupportedFoldWidth() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return FoldWidth::k128;
    if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return FoldWidth::k128;
    // XGETBV faults as an invalid opcode unless OSXSAVE is set, so the test above must come first.
    const uint64_t saved = features::readXcr0();
    if ((saved & kYmmState) != kYmmState || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return FoldWidth::k128;
    }
    // The leaf 7 call has overwritten leaf 1's registers, so any further leaf 1 test belongs above
    // it.
    const bool vpclmul = (ecx & bit_VPCLMULQDQ) != 0;
    if (!vpclmul || (ebx & bit_AVX2) == 0) return FoldWidth::k128;
    const bool avx512 = (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512BW) != 0 && (ebx & bit_AVX512VL) != 0;
    // With AVX-512 present but its register state not fully enabled by the system, the answer is
    // 256 bits, not 128.
    return avx512 && (saved & kZmmState) == kZmmState ? FoldWidth::k512 : FoldWidth::k256;
}

}  // namespace lum::fold
