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

void featureQuery(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ownGetFeature(lumFeatureClmul));
}

const bool kRegistered = lumbench::registered([] {
    registerCrc("lumsCRC16_8u", byteStream<lumsCRC16_8u>, kExportLengths);
    registerCrc("lumsCRC24a_8u", byteStream<lumsCRC24a_8u>, kExportLengths);
    registerCrc("lumsCRC24b_8u", byteStream<lumsCRC24b_8u>, kExportLengths);
    registerCrc("lumsCRC24c_8u", byteStream<lumsCRC24c_8u>, kExportLengths);
    benchmark::RegisterBenchmark("ownGetFeature", featureQuery);
});

}  // namespace
