// Feature detection shared in source by the core library and the CRC library:
// what the processor and the operating system allow, decided from the words
// CPUID and XGETBV report, and the names of LUM_DISABLE_FEATURES.
// Internal: not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lumcore.h"

#if defined(__x86_64__)
#include <cpuid.h>
#elif defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

namespace lum::features {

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

#if defined(__x86_64__)
// The XCR0 bits of the state a width needs saved: SSE and AVX for YMM; for
// ZMM also the opmask, ZMM_Hi256 and Hi16_ZMM state.
inline constexpr uint64_t kYmmState = 0x6;
inline constexpr uint64_t kZmmState = 0xE6;

// The words every decision reads; a leaf the processor lacks reads as zero.
struct CpuidWords {
    uint32_t leaf1Ecx;  // PCLMULQDQ, AVX, OSXSAVE
    uint32_t leaf7Ebx;  // AVX2, AVX-512 F, BW and VL
    uint32_t leaf7Ecx;  // VPCLMULQDQ
    uint64_t xcr0;      // the register state the operating system saves
};
#endif

// Internal linkage: the core is compiled without AVX and the CRC library's
// folding units with it. In a static build both link into one program, where a
// shared inline copy could be the AVX-encoded one on a processor without AVX.
namespace {

#if defined(__x86_64__)
// XGETBV faults unless the operating system has enabled it, so XCR0 is read
// only after CPUID reports OSXSAVE.
inline CpuidWords readCpuidWords() {
    CpuidWords words{};
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) words.leaf1Ecx = ecx;
    if ((words.leaf1Ecx & bit_OSXSAVE) != 0) {
        uint32_t lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        words.xcr0 = (static_cast<uint64_t>(hi) << 32) | lo;
    }
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0) {
        words.leaf7Ebx = ebx;
        words.leaf7Ecx = ecx;
    }
    return words;
}

// The features the words allow: lumFeatureClmul, kVpclmul (with AVX2) and
// kAvx512 (with kVpclmul). Without OSXSAVE the XCR0 word means nothing, and
// nothing that needs the YMM state is allowed.
constexpr uint64_t processorFeaturesOf(const CpuidWords& words) {
    const bool ymmSaved = (words.leaf1Ecx & bit_OSXSAVE) != 0 && (words.xcr0 & kYmmState) == kYmmState;
    if (!ymmSaved || (words.leaf1Ecx & bit_AVX) == 0) return 0;
    const uint64_t clmul = (words.leaf1Ecx & bit_PCLMUL) != 0 ? lumFeatureClmul : 0;
    const bool vpclmul = (words.leaf7Ecx & bit_VPCLMULQDQ) != 0 && (words.leaf7Ebx & bit_AVX2) != 0;
    if (!vpclmul) return clmul;
    const uint32_t avx512Bits = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
    const bool avx512 = (words.leaf7Ebx & avx512Bits) == avx512Bits;
    const bool zmmSaved = (words.xcr0 & kZmmState) == kZmmState;
    return clmul | kVpclmul | (avx512 && zmmSaved ? kAvx512 : 0);
}

inline uint64_t detectProcessorFeatures() { return processorFeaturesOf(readCpuidWords()); }
#elif defined(__aarch64__)
// NEON is part of every AArch64 processor; PMULL comes with the crypto
// extension, which Linux reports among the hardware capabilities.
inline uint64_t detectProcessorFeatures() { return (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0 ? lumFeatureClmul : 0; }
#endif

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

}  // namespace
}  // namespace lum::features
