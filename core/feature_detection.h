// Feature detection shared in source by the core library and the CRC library:
// the operating system's saved-state mask and the names of LUM_DISABLE_FEATURES.
// Internal: not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumcore.h"

namespace lum::features {

#if defined(__x86_64__)
// XCR0, the register state the operating system saves. XGETBV faults unless
// the OS has enabled it, so ask only after CPUID reports OSXSAVE.
inline uint64_t readXcr0() {
    uint32_t lo = 0;
    uint32_t hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

// The XCR0 bits of the state a width needs saved: SSE and AVX for YMM; for
// ZMM also the opmask, ZMM_Hi256 and Hi16_ZMM state.
inline constexpr uint64_t kYmmState = 0x6;
inline constexpr uint64_t kZmmState = 0xE6;
#endif

// The wide folding widths are the CRC library's own choice; the core does not
// answer for them, but one list turns everything off. AArch64 accepts their
// names and has no wide folds for them to turn off.
inline constexpr uint64_t kVpclmul = 1ULL << 40;  // 256- and 512-bit carry-less folding
inline constexpr uint64_t kAvx512 = 1ULL << 41;   // 512-bit folding

struct FeatureName {
    const char* name;
    uint64_t bit;
};
inline constexpr FeatureName kFeatureNames[] = {{"clmul", lumFeatureClmul}, {"vpclmul", kVpclmul}, {"avx512", kAvx512}};

// Features named in a comma-separated list; blanks around names are ignored,
// unknown names are ignored.
inline uint64_t parseDisabledFeatures(const char* list) {
    uint64_t disabled = 0;
    while (list != nullptr && *list != '\0') {
        const char* end = std::strchr(list, ',');
        const size_t length = end ? static_cast<size_t>(end - list) : std::strlen(list);
        size_t first = 0;
        size_t last = length;
        while (first < last && list[first] == ' ') ++first;
        while (last > first && list[last - 1] == ' ') --last;
        for (const FeatureName& feature : kFeatureNames) {
            if (std::strlen(feature.name) == last - first &&
                std::strncmp(list + first, feature.name, last - first) == 0) {
                disabled |= feature.bit;
            }
        }
        list = end ? end + 1 : nullptr;
    }
    return disabled;
}

}  // namespace lum::features
