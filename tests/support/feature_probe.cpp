// The feature query as the test executables see it: counted, forcible, and
// otherwise the core library's own answer.
#include "feature_probe.h"

#include <atomic>
#include <cstdlib>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#if defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

namespace lumtest {
namespace {

std::atomic<int> forcedAnswer{static_cast<int>(FeatureAnswer::FromCore)};
std::atomic<uint64_t> calls{0};

using FeatureQuery = int32_t (*)(uint64_t);

FeatureQuery coreQuery();

int32_t probedGetFeature(uint64_t featureMask) {
    calls.fetch_add(1);
    switch (static_cast<FeatureAnswer>(forcedAnswer.load())) {
        case FeatureAnswer::Zero: return 0;
        case FeatureAnswer::NonZero: return 1;
        case FeatureAnswer::FromCore: break;
    }
    return coreQuery()(featureMask);
}

#if defined(_WIN32)
// The slot of a DLL's import address table that holds a given entry.
FeatureQuery* importSlotHolding(uint8_t* image, FeatureQuery entry) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    auto* slots = reinterpret_cast<FeatureQuery*>(image + table.VirtualAddress);
    for (size_t i = 0; i < table.Size / sizeof(FeatureQuery); ++i) {
        if (slots[i] == entry) return &slots[i];
    }
    return nullptr;
}

// Windows binds a DLL's imports when it loads it, so the probe takes the
// core's place by rewriting lumee9.dll's import slot for ownGetFeature.
FeatureQuery interposeProbe() {
    const HMODULE core = GetModuleHandleW(L"lumcore.dll");
    auto* library = reinterpret_cast<uint8_t*>(GetModuleHandleW(L"lumee9.dll"));
    if (core == nullptr || library == nullptr) std::abort();
    const auto coreEntry =
        reinterpret_cast<FeatureQuery>(reinterpret_cast<void (*)()>(GetProcAddress(core, "ownGetFeature")));
    FeatureQuery* slot = importSlotHolding(library, coreEntry);
    DWORD protection = 0;
    if (slot == nullptr || !VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection)) std::abort();
    *slot = probedGetFeature;
    VirtualProtect(slot, sizeof(*slot), protection, &protection);
    return coreEntry;
}
#else
// The dynamic linker binds the executable's own ownGetFeature (below) ahead of
// the core's, which is the next definition in lookup order.
FeatureQuery interposeProbe() {
    void* symbol = dlsym(RTLD_NEXT, "ownGetFeature");
    if (symbol == nullptr) std::abort();
    return reinterpret_cast<FeatureQuery>(symbol);
}
#endif

// The core's own query, found on first use; on Windows that use also puts the
// probe in place, so whatever sets up an answer or a count comes here first.
FeatureQuery coreQuery() {
    static const FeatureQuery query = interposeProbe();
    return query;
}

}  // namespace

void setFeatureAnswer(FeatureAnswer answer) {
    coreQuery();
    forcedAnswer.store(static_cast<int>(answer));
}
uint64_t featureCalls() { return calls.load(); }
void resetFeatureCalls() {
    coreQuery();
    calls.store(0);
}
#if defined(__aarch64__)
bool hardwareHasClmul() { return (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0; }
#else
bool hardwareHasClmul() { return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("avx"); }
#endif

std::vector<FeatureAnswer> forcibleAnswers() {
    if (hardwareHasClmul()) return {FeatureAnswer::Zero, FeatureAnswer::NonZero};
    return {FeatureAnswer::Zero};
}

}  // namespace lumtest

#if !defined(_WIN32)
extern "C" __attribute__((visibility("default"))) int32_t ownGetFeature(uint64_t featureMask) {
    return lumtest::probedGetFeature(featureMask);
}
#endif
