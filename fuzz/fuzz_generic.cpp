// Fuzzes the generic CRC and its table generator against the bit-serial model.
// Input: polynomial kind (built-in, any of a valid width, any 64 bits), two
// bytes and a word for it, table kind, flags (1 null src, 2 null crcOut, 4 bad
// length, 8 null record for the generator), init, the result word's prior
// contents, a raw bad length, the message.
#include <cstring>
#include <iterator>

#include "check_order.h"
#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "fuzz_input.h"
#include "lumee9.h"

namespace {

using lumfuzz::expect;

bool isBuiltIn(uint64_t poly) {
    for (const uint64_t p : lumtest::kBuiltInPolys) {
        if (p == poly) return true;
    }
    return false;
}

uint64_t choosePoly(lumfuzz::FuzzInput& in) {
    const uint8_t kind = in.take<uint8_t>();
    const uint8_t pick = in.take<uint8_t>();
    const uint64_t bits = in.take<uint64_t>();
    switch (kind % 3) {
        case 0:
            return lumtest::kBuiltInPolys[pick % std::size(lumtest::kBuiltInPolys)];
        case 1: {
            const unsigned width = 8 * (pick % 4 + 1);
            return (1ULL << width) | (bits & ((1ULL << width) - 1));
        }
        default:
            return bits;
    }
}

enum class TableKind { None, ForPoly, ForAnotherPoly, TrustedGarbage };

// The record as it was before a call, to see that a failed call left it alone.
LumCRCOptPoly filledRecord(uint8_t seed) {
    LumCRCOptPoly record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<uint8_t>(seed + 13 * i);
    return record;
}

// The generator: statuses, a record left alone on failure, the padding always.
LumCRCOptPoly generate(uint64_t poly, bool nullRecord, uint8_t seed) {
    const LumCRCOptPoly before = filledRecord(seed);
    LumCRCOptPoly record = before;
    const LumStatus status = lumsGenCRCOptPoly_8u(poly, nullRecord ? nullptr : &record);
    const LumStatus expected = lumtest::firstFailingCheck(lumtest::kGeneratorChecks, {poly, nullRecord});
    expect(status == expected, "generator status");
    if (status != lumStatusOk) {
        expect(std::memcmp(&record, &before, sizeof record) == 0, "a failed generator call changed the record");
    } else {
        expect(record.poly == poly, "generated record's polynomial");
        expect(record.reserved == before.reserved, "generator wrote the padding");
    }
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumfuzz::FuzzInput in(data, size);
    const uint64_t poly = choosePoly(in);
    const auto tableKind = static_cast<TableKind>(in.take<uint8_t>() % 4);
    const uint8_t flags = in.take<uint8_t>();
    const uint32_t init = in.take<uint32_t>();
    const uint32_t prior = in.take<uint32_t>();
    const uint32_t rawBadLength = in.take<uint32_t>();
    const std::vector<uint8_t> message = in.rest();

    lumtest::ScopedFeatureAnswer probe(lumtest::FeatureAnswer::FromCore);
    LumCRCOptPoly table = generate(poly, (flags & 8) != 0, static_cast<uint8_t>(init));
    if (tableKind == TableKind::ForAnotherPoly) table = generate(poly ^ 2, false, 0);
    if (tableKind == TableKind::TrustedGarbage) {
        table = filledRecord(static_cast<uint8_t>(prior));
        table.poly = poly;
    }
    const LumCRCOptPoly* optPoly = tableKind == TableKind::None ? nullptr : &table;

    const bool nullSrc = (flags & 1) != 0;
    const bool nullOut = (flags & 2) != 0;
    const int32_t len = (flags & 4) ? lumfuzz::badLength(rawBadLength) : static_cast<int32_t>(message.size());
    const LumStatus expected =
        lumtest::firstFailingCheck(lumtest::kGenericChecks, {nullSrc, len, nullOut, poly, isBuiltIn(poly), optPoly});

    uint32_t out[2] = {prior, ~prior};
    const LumStatus status =
        lumsCRC_8u(nullSrc ? nullptr : lumfuzz::sourceOf(message), len, poly, optPoly, init, nullOut ? nullptr : out);
    expect(status == expected, "status");
    expect(out[1] == ~prior, "the word after the result");
    if (expected < 0) {
        expect(out[0] == prior, "a failed call wrote the result word");
    } else if (tableKind != TableKind::TrustedGarbage || isBuiltIn(poly)) {
        // A record whose constants are garbage gives garbage, but only in the word.
        expect(out[0] == lumtest::modelCrc(message, poly, init), "result word");
    }
    expect(lumtest::featureCalls() == 0, "the generic CRC asked the feature query");
    return 0;
}
