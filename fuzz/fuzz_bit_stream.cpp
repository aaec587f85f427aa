// Fuzzes the four bit-stream CRCs against the bit-serial framing model, on
// every path. Input: export, flags (1 null src, 2 null dst, 4 bad length, 8
// offsets taken whole rather than small), source and destination offsets (4
// bytes each), bits dropped from the last byte, the destination's prior bytes
// (4), a raw bad length (4 bytes), the message.
#include "bit_stream_model.h"
#include "check_order.h"
#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "fuzz_input.h"

namespace {

using lumfuzz::expect;

// Up to 16 message bytes ask once; longer ones ask once more after a zero answer.
uint64_t expectedAsks(size_t n, lumtest::FeatureAnswer answer) {
    return (n > 16 && answer == lumtest::FeatureAnswer::Zero) ? 2 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumfuzz::FuzzInput in(data, size);
    const lumtest::BitExport& e = lumtest::kBitExports[in.take<uint8_t>() % 4];
    const uint8_t flags = in.take<uint8_t>();
    const uint32_t rawSrcOffset = in.take<uint32_t>();
    const uint32_t rawDstOffset = in.take<uint32_t>();
    const uint8_t dropped = in.take<uint8_t>() % 8;
    const std::vector<uint8_t> prior = {in.take<uint8_t>(), in.take<uint8_t>(), in.take<uint8_t>(), in.take<uint8_t>()};
    const uint32_t rawBadLength = in.take<uint32_t>();
    const std::vector<uint8_t> message = in.rest();

    const bool wholeOffsets = (flags & 8) != 0;
    const int32_t srcBitOffset = wholeOffsets ? static_cast<int32_t>(rawSrcOffset) : rawSrcOffset % 40;
    const int32_t dstBitOffset = wholeOffsets ? static_cast<int32_t>(rawDstOffset) : rawDstOffset % 10;
    const int32_t bitLen =
        (flags & 4) ? lumfuzz::badLength(rawBadLength) : static_cast<int32_t>(8 * message.size()) - dropped;
    const bool nullSrc = (flags & 1) != 0;
    const bool nullDst = (flags & 2) != 0;
    const LumStatus expected =
        lumtest::firstFailingCheck(lumtest::kBitChecks, {nullSrc, srcBitOffset, nullDst, dstBitOffset, bitLen});

    // Exactly the bytes that the call may touch, so that a stray write is caught.
    const size_t dstSize = (expected == lumStatusOk && dstBitOffset == 0) ? e.k() : e.k() + 1;
    const std::vector<uint8_t> before(prior.begin(), prior.begin() + static_cast<ptrdiff_t>(dstSize));
    std::vector<uint8_t> model = before;
    if (expected == lumStatusOk) {
        const uint32_t crc = lumtest::modelCrc(lumtest::bitMessage(message.data(), srcBitOffset, bitLen), e.crc.poly);
        model = lumtest::placedCrc(before, dstBitOffset, crc, e.crc.width);
    }

    for (const lumtest::FeatureAnswer answer : lumtest::forcibleAnswers()) {
        lumtest::ScopedFeatureAnswer probe(answer);
        std::vector<uint8_t> dst = before;
        const LumStatus status = e.fn(nullSrc ? nullptr : lumfuzz::sourceOf(message), srcBitOffset,
                                      nullDst ? nullptr : dst.data(), dstBitOffset, bitLen);
        expect(status == expected, "status");
        expect(dst == model, "destination bytes");
        const uint64_t asks = expected == lumStatusOk ? expectedAsks(message.size(), answer) : 0;
        expect(lumtest::featureCalls() == asks, "feature query calls");
    }
    return 0;
}
