// The library's exports, and the cost of the feature query that the fixed CRCs
// ask; with LUM_BENCH_BASELINE set, the same for an earlier build of the library.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lumcore.h"
#include "lumee9.h"
#include "stored_value.h"
#include "throughput.h"

namespace {

using lumbench::kBitLengths;
using lumbench::kExportLengths;
using lumbench::registerCrc;

using ByteCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);
using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);
using GenericCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint64_t, const LumCRCOptPoly*, uint32_t, uint32_t*);
using GenOptPolyFn = LumStatus (*)(uint64_t, LumCRCOptPoly*);
using FeatureQueryFn = int32_t (*)(uint64_t);

// The exports of the library built with this binary, called as a program calls them.
struct Current {
    static constexpr auto& crc16_8u = lumsCRC16_8u;
    static constexpr auto& crc24a_8u = lumsCRC24a_8u;
    static constexpr auto& crc24b_8u = lumsCRC24b_8u;
    static constexpr auto& crc24c_8u = lumsCRC24c_8u;
    static constexpr auto& crc16_1u = lumsCRC16_1u;
    static constexpr auto& crc24a_1u = lumsCRC24a_1u;
    static constexpr auto& crc24b_1u = lumsCRC24b_1u;
    static constexpr auto& crc24c_1u = lumsCRC24c_1u;
    static constexpr auto& crc_8u = lumsCRC_8u;
    static constexpr auto& genOptPoly = lumsGenCRCOptPoly_8u;
    static constexpr auto& getFeature = ownGetFeature;
};

// The same exports of an earlier build, found by dlsym.
struct Baseline {
    static inline ByteCrcFn crc16_8u, crc24a_8u, crc24b_8u, crc24c_8u;
    static inline BitCrcFn crc16_1u, crc24a_1u, crc24b_1u, crc24c_1u;
    static inline GenericCrcFn crc_8u;
    static inline GenOptPolyFn genOptPoly;
    static inline FeatureQueryFn getFeature;
};

template <auto& fn>
uint32_t byteStream(const uint8_t* data, size_t len) {
    uint32_t crc = 0;
    fn(data, static_cast<int32_t>(len), &crc);
    return crc;
}

// All len bytes as bits, from bit 0; the CRC goes to the start of a small buffer.
template <auto& fn>
uint32_t bitStream(const uint8_t* data, size_t len) {
    uint8_t dst[4] = {};
    fn(data, 0, dst, 0, static_cast<int32_t>(8 * len));
    return static_cast<uint32_t>(dst[0] | dst[1] << 8 | dst[2] << 16);
}

// A run of `bits` bits from bit 0, as a DCI payload is checked.
template <auto& fn>
uint32_t bitRun(const uint8_t* data, size_t bits) {
    uint8_t dst[4] = {};
    fn(data, 0, dst, 0, static_cast<int32_t>(bits));
    return static_cast<uint32_t>(dst[0] | dst[1] << 8 | dst[2] << 16);
}

template <auto& fn, uint64_t poly>
uint32_t generic(const uint8_t* data, size_t len) {
    uint32_t crc = 0;
    fn(data, static_cast<int32_t>(len), poly, nullptr, 0, &crc);
    return crc;
}

// A polynomial that is not built in: the caller's table, made once.
constexpr uint64_t kTablePoly = 0x1F4ACFB13;
template <typename Library>
uint32_t genericWithTable(const uint8_t* data, size_t len) {
    static const LumCRCOptPoly table = [] {
        LumCRCOptPoly t{};
        Library::genOptPoly(kTablePoly, &t);
        return t;
    }();
    uint32_t crc = 0;
    Library::crc_8u(data, static_cast<int32_t>(len), kTablePoly, &table, 0, &crc);
    return crc;
}

template <typename Library>
void featureQuery(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Library::getFeature(lumFeatureClmul));
}

// The least a call into another shared library can cost: it returns a stored value.
void storedValueCall(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lumBenchStoredValue(lumFeatureClmul));
}

template <typename L>
void registerExports(const std::string& prefix) {
    const auto name = [&prefix](const char* export_) { return prefix + export_; };
    registerCrc<byteStream<L::crc16_8u>>(name("lumsCRC16_8u").c_str(), kExportLengths);
    registerCrc<byteStream<L::crc24a_8u>>(name("lumsCRC24a_8u").c_str(), kExportLengths);
    registerCrc<byteStream<L::crc24b_8u>>(name("lumsCRC24b_8u").c_str(), kExportLengths);
    registerCrc<byteStream<L::crc24c_8u>>(name("lumsCRC24c_8u").c_str(), kExportLengths);
    registerCrc<bitStream<L::crc16_1u>>(name("lumsCRC16_1u").c_str(), kExportLengths);
    registerCrc<bitStream<L::crc24a_1u>>(name("lumsCRC24a_1u").c_str(), kExportLengths);
    registerCrc<bitStream<L::crc24b_1u>>(name("lumsCRC24b_1u").c_str(), kExportLengths);
    registerCrc<bitStream<L::crc24c_1u>>(name("lumsCRC24c_1u").c_str(), kExportLengths);
    lumbench::registerBitCrc<bitRun<L::crc16_1u>>(name("lumsCRC16_1u_bits").c_str(), kBitLengths);
    lumbench::registerBitCrc<bitRun<L::crc24a_1u>>(name("lumsCRC24a_1u_bits").c_str(), kBitLengths);
    lumbench::registerBitCrc<bitRun<L::crc24b_1u>>(name("lumsCRC24b_1u_bits").c_str(), kBitLengths);
    lumbench::registerBitCrc<bitRun<L::crc24c_1u>>(name("lumsCRC24c_1u_bits").c_str(), kBitLengths);
    registerCrc<generic<L::crc_8u, 0x18BB7>>(name("lumsCRC_8u_0x18BB7").c_str(), kExportLengths);
    registerCrc<generic<L::crc_8u, 0x104C11DB7>>(name("lumsCRC_8u_0x104C11DB7").c_str(), kExportLengths);
    registerCrc<genericWithTable<L>>(name("lumsCRC_8u_0x1F4ACFB13_table").c_str(), kExportLengths);
    registerCrc<generic<L::crc_8u, 0x11023>>(name("lumsCRC_8u_0x11023").c_str(), kExportLengths);
    registerCrc<generic<L::crc_8u, 0x1864CFB>>(name("lumsCRC_8u_0x1864CFB").c_str(), kExportLengths);
    registerCrc<generic<L::crc_8u, 0x1800063>>(name("lumsCRC_8u_0x1800063").c_str(), kExportLengths);
    registerCrc<generic<L::crc_8u, 0x1B2B117>>(name("lumsCRC_8u_0x1B2B117").c_str(), kExportLengths);
    benchmark::RegisterBenchmark(name("ownGetFeature").c_str(), featureQuery<L>);
}

template <typename Fn>
void bind(void* library, const char* symbol, Fn& slot) {
    slot = reinterpret_cast<Fn>(dlsym(library, symbol));
    if (slot == nullptr) {
        std::fprintf(stderr, "LUM_BENCH_BASELINE: %s not found\n", symbol);
        std::exit(2);
    }
}

// Loaded by path, its symbols kept to itself; deep binding makes it call its
// own core library's query, not the one this binary is linked with.
void loadBaseline(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (library == nullptr) {
        std::fprintf(stderr, "LUM_BENCH_BASELINE: %s\n", dlerror());
        std::exit(2);
    }
    bind(library, "lumsCRC16_8u", Baseline::crc16_8u);
    bind(library, "lumsCRC24a_8u", Baseline::crc24a_8u);
    bind(library, "lumsCRC24b_8u", Baseline::crc24b_8u);
    bind(library, "lumsCRC24c_8u", Baseline::crc24c_8u);
    bind(library, "lumsCRC16_1u", Baseline::crc16_1u);
    bind(library, "lumsCRC24a_1u", Baseline::crc24a_1u);
    bind(library, "lumsCRC24b_1u", Baseline::crc24b_1u);
    bind(library, "lumsCRC24c_1u", Baseline::crc24c_1u);
    bind(library, "lumsCRC_8u", Baseline::crc_8u);
    bind(library, "lumsGenCRCOptPoly_8u", Baseline::genOptPoly);
    bind(library, "ownGetFeature", Baseline::getFeature);  // from its core, a dependency
}

const bool kRegistered = lumbench::registered([] {
    registerExports<Current>("");
    benchmark::RegisterBenchmark("stored_value_call", storedValueCall);
    if (const char* baseline = std::getenv("LUM_BENCH_BASELINE"); baseline != nullptr && *baseline != '\0') {
        loadBaseline(baseline);
        registerExports<Baseline>("baseline:");
    }
});

}  // namespace
