// Every failing argument check of every export: its status, not one output
// byte changed, and no feature query asked. One table over all exports.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "exports.h"
#include "feature_probe.h"
#include "lumee9.h"

namespace {

using lumtest::FeatureAnswer;
using lumtest::ScopedFeatureAnswer;

// Everything a call may write, filled with a pattern before each call.
struct Outputs {
    uint32_t crc[2];  // the result word and the word after it
    uint8_t dst[8];
    LumCRCOptPoly table;

    Outputs() {
        auto* bytes = reinterpret_cast<uint8_t*>(this);
        for (size_t i = 0; i < sizeof(*this); ++i) bytes[i] = static_cast<uint8_t>(0xA5 ^ i);
    }
};

const uint8_t kSource[32] = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39};

struct BadCall {
    std::string what;
    LumStatus expected;
    std::function<LumStatus(Outputs&)> call;
};

// The byte-stream checks: pointers in parameter order, then the length.
struct ByteArgs {
    bool nullSrc;
    int32_t len;
    bool nullOut;
    LumStatus expected;
};
const ByteArgs kBadByteArgs[] = {
    {true, 4, false, lumStatusNullPointer}, {true, 0, false, lumStatusNullPointer},
    {false, 4, true, lumStatusNullPointer}, {true, -1, true, lumStatusNullPointer},
    {false, 0, true, lumStatusNullPointer}, {false, 0, false, lumStatusBadLength},
    {false, -1, false, lumStatusBadLength}, {false, INT32_MIN, false, lumStatusBadLength},
};

std::string describe(const char* fn, bool nullFirst, const char* first, int32_t len, bool nullSecond,
                     const char* second) {
    return std::string(fn) + "(" + (nullFirst ? "null" : first) + ", " + std::to_string(len) + ", " +
           (nullSecond ? "null" : second) + ")";
}

void addByteStreamCalls(std::vector<BadCall>& calls) {
    for (const lumtest::ByteExport& e : lumtest::kByteExports) {
        for (const ByteArgs& a : kBadByteArgs) {
            calls.push_back({describe(e.crc.name, a.nullSrc, "src", a.len, a.nullOut, "crcOut"), a.expected,
                             [fn = e.fn, a](Outputs& o) {
                                 return fn(a.nullSrc ? nullptr : kSource, a.len, a.nullOut ? nullptr : o.crc);
                             }});
        }
    }
}

std::vector<BadCall> allBadCalls() {
    std::vector<BadCall> calls;
    addByteStreamCalls(calls);
    return calls;
}

TEST(BadInput, EveryFailedCheckReturnsItsStatusAndChangesNothing) {
    for (const BadCall& c : allBadCalls()) {
        ScopedFeatureAnswer probe(FeatureAnswer::FromCore);
        Outputs outputs;
        const Outputs before = outputs;
        EXPECT_EQ(c.call(outputs), c.expected) << c.what;
        EXPECT_EQ(std::memcmp(&outputs, &before, sizeof outputs), 0) << c.what << " wrote an output";
        EXPECT_EQ(lumtest::featureCalls(), 0u) << c.what << " asked the feature query";
    }
}

}  // namespace
