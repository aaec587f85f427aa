// The library's exports, and the cost of the feature query that the fixed CRCs ask.
#include "lumcore.h"
#include "lumee9.h"
#include "throughput.h"

namespace {

using lumbench::kExportLengths;
using lumbench::registerCrc;

using ByteCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);

template <ByteCrcFn fn>
uint32_t byteStream(const uint8_t* data, size_t len) {
    uint32_t crc = 0;
    fn(data, static_cast<int32_t>(len), &crc);
    return crc;
}

using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);

// All len bytes as bits, from bit 0; the CRC goes to the start of a small buffer.
template <BitCrcFn fn>
uint32_t bitStream(const uint8_t* data, size_t len) {
    uint8_t dst[4] = {};
    fn(data, 0, dst, 0, static_cast<int32_t>(8 * len));
    return static_cast<uint32_t>(dst[0] | dst[1] << 8 | dst[2] << 16);
}

template <uint64_t poly>
uint32_t generic(const uint8_t* data, size_t len) {
    uint32_t crc = 0;
    lumsCRC_8u(data, static_cast<int32_t>(len), poly, nullptr, 0, &crc);
    return crc;
}

// A polynomial that is not built in: the caller's table, made once.
constexpr uint64_t kTablePoly = 0x1F4ACFB13;
uint32_t genericWithTable(const uint8_t* data, size_t len) {
    static const LumCRCOptPoly table = [] {
        LumCRCOptPoly t{};
        lumsGenCRCOptPoly_8u(kTablePoly, &t);
        return t;
    }();
    uint32_t crc = 0;
    lumsCRC_8u(data, static_cast<int32_t>(len), kTablePoly, &table, 0, &crc);
    return crc;
}

void featureQuery(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ownGetFeature(lumFeatureClmul));
}

const bool kRegistered = lumbench::registered([] {
    registerCrc<byteStream<lumsCRC16_8u>>("lumsCRC16_8u", kExportLengths);
    registerCrc<byteStream<lumsCRC24a_8u>>("lumsCRC24a_8u", kExportLengths);
    registerCrc<byteStream<lumsCRC24b_8u>>("lumsCRC24b_8u", kExportLengths);
    registerCrc<byteStream<lumsCRC24c_8u>>("lumsCRC24c_8u", kExportLengths);
    registerCrc<bitStream<lumsCRC16_1u>>("lumsCRC16_1u", kExportLengths);
    registerCrc<bitStream<lumsCRC24a_1u>>("lumsCRC24a_1u", kExportLengths);
    registerCrc<bitStream<lumsCRC24b_1u>>("lumsCRC24b_1u", kExportLengths);
    registerCrc<bitStream<lumsCRC24c_1u>>("lumsCRC24c_1u", kExportLengths);
    registerCrc<generic<0x18BB7>>("lumsCRC_8u_0x18BB7", kExportLengths);
    registerCrc<generic<0x104C11DB7>>("lumsCRC_8u_0x104C11DB7", kExportLengths);
    registerCrc<genericWithTable>("lumsCRC_8u_0x1F4ACFB13_table", kExportLengths);
    registerCrc<generic<0x11023>>("lumsCRC_8u_0x11023", kExportLengths);
    registerCrc<generic<0x1864CFB>>("lumsCRC_8u_0x1864CFB", kExportLengths);
    registerCrc<generic<0x1800063>>("lumsCRC_8u_0x1800063", kExportLengths);
    registerCrc<generic<0x1B2B117>>("lumsCRC_8u_0x1B2B117", kExportLengths);
    benchmark::RegisterBenchmark("ownGetFeature", featureQuery);
});

}  // namespace
