// The order in which the exports check their arguments, stated once for the
// tests and the fuzzers: each family's checks as a table, first to last; the
// first that fails gives the call's status, and nothing is written.
#pragma once

#include <cstdint>

#include "crc_model.h"
#include "lumee9.h"

namespace lumtest {

template <typename Args>
struct CheckRow {
    LumStatus status;
    bool (*fails)(const Args&);
};

template <typename Args, size_t n>
LumStatus firstFailingCheck(const CheckRow<Args> (&checks)[n], const Args& args) {
    for (const CheckRow<Args>& check : checks) {
        if (check.fails(args)) return check.status;
    }
    return lumStatusOk;
}

// lumsCRC16_8u and the other byte-stream CRCs.
struct ByteCallArgs {
    bool nullSrc;
    int32_t len;
    bool nullOut;
};
inline constexpr CheckRow<ByteCallArgs> kByteChecks[] = {
    {lumStatusNullPointer, [](const ByteCallArgs& a) { return a.nullSrc || a.nullOut; }},
    {lumStatusBadLength, [](const ByteCallArgs& a) { return a.len < 1; }},
};

// lumsCRC16_1u and the other bit-stream CRCs: a destination shift above 8
// (mod 32) would leave CRC bits outside dst[0..k].
struct BitCallArgs {
    bool nullSrc;
    int32_t srcBitOffset;
    bool nullDst;
    int32_t dstBitOffset;
    int32_t bitLen;
};
inline constexpr CheckRow<BitCallArgs> kBitChecks[] = {
    {lumStatusNullPointer, [](const BitCallArgs& a) { return a.nullSrc || a.nullDst; }},
    {lumStatusBadLength, [](const BitCallArgs& a) { return a.bitLen < 1; }},
    {lumStatusBadOffset,
     [](const BitCallArgs& a) { return a.srcBitOffset < 0 || a.dstBitOffset < 0 || a.dstBitOffset % 32 > 8; }},
};

// lumsCRC_8u: a built-in polynomial passes before the width and the record
// are looked at; a polynomial without a record computes with a warning.
struct GenericCallArgs {
    bool nullSrc;
    int32_t len;
    bool nullOut;
    uint64_t poly;
    bool builtIn;
    const LumCRCOptPoly* optPoly;
};
inline bool acceptedWidth(uint64_t poly) {
    const unsigned width = widthOf(poly);
    return width == 8 || width == 16 || width == 24 || width == 32;
}
inline constexpr CheckRow<GenericCallArgs> kGenericChecks[] = {
    {lumStatusNullPointer, [](const GenericCallArgs& a) { return a.nullSrc || a.nullOut; }},
    {lumStatusBadLength, [](const GenericCallArgs& a) { return a.len < 1; }},
    {lumStatusOk, [](const GenericCallArgs& a) { return a.builtIn; }},
    {lumStatusBadCrcWidth, [](const GenericCallArgs& a) { return !acceptedWidth(a.poly); }},
    {lumStatusNoTableWarning, [](const GenericCallArgs& a) { return a.optPoly == nullptr; }},
    {lumStatusTableMismatch, [](const GenericCallArgs& a) { return a.optPoly->poly != a.poly; }},
};

// lumsGenCRCOptPoly_8u.
struct GeneratorCallArgs {
    uint64_t poly;
    bool nullRecord;
};
inline constexpr CheckRow<GeneratorCallArgs> kGeneratorChecks[] = {
    {lumStatusNullPointer, [](const GeneratorCallArgs& a) { return a.nullRecord; }},
    {lumStatusBadCrcWidth, [](const GeneratorCallArgs& a) { return !acceptedWidth(a.poly); }},
};

}  // namespace lumtest
