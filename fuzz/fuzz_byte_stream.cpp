// Fuzzes the four byte-stream CRCs against the bit-serial model, on every path.
// Input: export, flags (1 null src, 2 null crcOut, 4 bad length), the result
// word's prior contents (4 bytes), a raw bad length (4 bytes), the message.
#include "check_order.h"
#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "fuzz_input.h"

using lumfuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumfuzz::FuzzInput in(data, size);
    const lumtest::ByteExport& e = lumtest::kByteExports[in.take<uint8_t>() % 4];
    const uint8_t flags = in.take<uint8_t>();
    const uint32_t prior = in.take<uint32_t>();
    const uint32_t rawBadLength = in.take<uint32_t>();
    const std::vector<uint8_t> message = in.rest();

    const bool nullSrc = (flags & 1) != 0;
    const bool nullOut = (flags & 2) != 0;
    const int32_t len = (flags & 4) ? lumfuzz::badLength(rawBadLength) : static_cast<int32_t>(message.size());
    const LumStatus expected = lumtest::firstFailingCheck(lumtest::kByteChecks, {nullSrc, len, nullOut});
    const uint32_t model = expected == lumStatusOk ? lumtest::modelCrc(message, e.crc.poly) : prior;

    for (const lumtest::FeatureAnswer answer : lumtest::forcibleAnswers()) {
        lumtest::ScopedFeatureAnswer probe(answer);
        uint32_t out[2] = {prior, ~prior};
        const LumStatus status = e.fn(nullSrc ? nullptr : lumfuzz::sourceOf(message), len, nullOut ? nullptr : out);
        expect(status == expected, "status");
        expect(out[0] == model, "result word");
        expect(out[1] == ~prior, "the word after the result");
        const uint64_t asks = (expected == lumStatusOk && len >= 17) ? 1 : 0;
        expect(lumtest::featureCalls() == asks, "feature query calls");
    }
    return 0;
}
