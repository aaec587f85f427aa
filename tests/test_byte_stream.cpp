// The four fixed CRCs over bytes: checks, values, both paths, the feature
// query's calls, and reads that stay inside the buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "guarded_buffer.h"
#include "lumcore.h"
#include "lumee9.h"

namespace {

using lumtest::ByteExport;
using lumtest::FeatureAnswer;
using lumtest::GuardedBuffer;
using lumtest::ScopedFeatureAnswer;

// Order matters here: the published-values test pairs entry i with column i of its expected words,
// so entries 0 to 3 must stay CRC16, CRC24A, CRC24B, CRC24C.
const auto& kExports = lumtest::kByteExports;

// Has bits set above a 24-bit result, so an output word left untouched also fails the width check
// in crcOf: 0xA5A5A5A5 >> 24 is 0xA5, not 0.
constexpr uint32_t kSentinel = 0xA5A5A5A5;

// The word stored by one call; the word after it must keep its sentinel.
uint32_t crcOf(const ByteExport& e, const uint8_t* data, size_t len) {
    uint32_t out[2] = {kSentinel, kSentinel};
    // EXPECT, not ASSERT: the ASSERT macros return without a value and so do not compile in a
    // function that returns one. After a failure crcOf still returns whatever the word holds.
    EXPECT_EQ(e.fn(data, static_cast<int32_t>(len), out), lumStatusOk);
    EXPECT_EQ(out[1], kSentinel) << "wrote past the result word";
    EXPECT_EQ(out[0] >> e.crc.width, 0u) << "upper bits not zero";
    return out[0];
}
// The vector must not be empty, since length 0 is answered with lumStatusBadLength and would fail
// the status check.
uint32_t crcOf(const ByteExport& e, const std::vector<uint8_t>& data) { return crcOf(e, data.data(), data.size()); }

std::string answerName(FeatureAnswer answer) { return answer == FeatureAnswer::Zero ? "portable" : "clmul"; }

class ByteStream : public ::testing::TestWithParam<ByteExport> {};

TEST_P(ByteStream, FailedChecksReturnTheirStatusAndWriteNothing) {
    const ByteExport& e = GetParam();
    const uint8_t data[4] = {1, 2, 3, 4};
    struct Case {
        const uint8_t* src;
        int32_t len;
        bool nullOut;
        LumStatus expected;
    };
    // Rows with two faults fix the order of the checks: a null pointer is reported before a bad
    // length, as in {nullptr, -1, true}.
    const Case cases[] = {
        {nullptr, 4, false, lumStatusNullPointer},    {nullptr, 0, false, lumStatusNullPointer},
        {data, 4, true, lumStatusNullPointer},        {nullptr, -1, true, lumStatusNullPointer},
        {data, 0, false, lumStatusBadLength},         {data, -1, false, lumStatusBadLength},
        {data, INT32_MIN, false, lumStatusBadLength},
    };
    for (const Case& c : cases) {
        ScopedFeatureAnswer probe(FeatureAnswer::FromCore);
        uint32_t out = kSentinel;
        EXPECT_EQ(e.fn(c.src, c.len, c.nullOut ? nullptr : &out), c.expected) << "len " << c.len;
        // Tells something only in the rows that pass &out; with nullOut the call never sees this
        // variable.
        EXPECT_EQ(out, kSentinel);
        EXPECT_EQ(lumtest::featureCalls(), 0u) << "a rejected call asked the feature query";
    }
}

TEST_P(ByteStream, AsksTheFeatureQueryOnlyFrom17Bytes) {
    const ByteExport& e = GetParam();
    const auto data = lumtest::countingBytes(4096);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        for (const size_t len : {1, 2, 15, 16, 17, 18, 31, 32, 4096}) {
            ScopedFeatureAnswer probe(answer);
            crcOf(e, data.data(), len);
            EXPECT_EQ(lumtest::featureCalls(), len >= 17 ? 1u : 0u) << "len " << len << ", " << answerName(answer);
            // Any other bit is one the core may refuse: the fold would never run.
            if (len >= 17) {
                EXPECT_TRUE(lumtest::everyCallAskedFor(lumFeatureClmul)) << "len " << len;
            }
        }
    }
}

TEST_P(ByteStream, EveryPathAgreesWithTheModel) {
    const ByteExport& e = GetParam();
    std::vector<size_t> lengths;
    for (size_t len = 1; len <= 600; ++len) lengths.push_back(len);
    // Both sources below hold 65537 bytes, the longest length here. A longer entry needs longer
    // sources, or the copy runs past their end.
    for (const size_t len : {1023, 1024, 1025, 4096, 4111, 65537}) lengths.push_back(len);
    const auto random = lumtest::randomBytes(65537, 7);
    const std::vector<uint8_t> ones(65537, 0xFF);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        for (const auto* source : {&random, &ones}) {
            for (const size_t len : lengths) {
                const std::vector<uint8_t> message(source->begin(), source->begin() + static_cast<ptrdiff_t>(len));
                // ASSERT stops at the first mismatch; a broken path could otherwise report 606
                // lengths for each source.
                ASSERT_EQ(crcOf(e, message), lumtest::modelCrc(message, e.crc.poly))
                    << e.crc.name << " len " << len << ", " << answerName(answer);
            }
        }
    }
}

TEST_P(ByteStream, ZerosLeadingAMessageChangeNothing) {
    const ByteExport& e = GetParam();
    const auto message = lumtest::digits();
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        // The CRC starts from zero, so leading zeros leave the remainder at zero. With 8 of them
        // the nine digits grow to 17 bytes, the first length that asks the feature query.
        for (const size_t zeros : {1, 8, 40, 300}) {
            std::vector<uint8_t> padded(zeros, 0);
            EXPECT_EQ(crcOf(e, padded), 0u);
            padded.insert(padded.end(), message.begin(), message.end());
            EXPECT_EQ(crcOf(e, padded), crcOf(e, message)) << zeros << " zeros";
        }
    }
}

TEST_P(ByteStream, MessageFollowedByItsCrcGivesZero) {
    const ByteExport& e = GetParam();
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        // Appending two or three CRC bytes moves 14 and 15 across the threshold: 14 + 3 and 15 + 2
        // are both 17, while 14 + 2 stays at 16.
        for (const size_t len : {1, 9, 14, 15, 16, 29, 100, 1000}) {
            auto message = lumtest::randomBytes(len, static_cast<uint32_t>(len));
            const uint32_t crc = crcOf(e, message);
            // Appends the CRC high byte first, the order in which the message is divided: for
            // width 24 the shifts are 16, 8, 0, so 0xCDE703 becomes CD, E7, 03. The shift is
            // signed because the loop ends when it reaches -8.
            for (int shift = static_cast<int>(e.crc.width) - 8; shift >= 0; shift -= 8) {
                message.push_back(static_cast<uint8_t>(crc >> shift));
            }
            EXPECT_EQ(crcOf(e, message), 0u) << "len " << len << ", " << answerName(answer);
        }
    }
}

TEST_P(ByteStream, ReadsStayInsideTheBuffer) {
    const ByteExport& e = GetParam();
    std::vector<size_t> lengths;
    for (size_t len = 1; len <= 300; ++len) lengths.push_back(len);
    for (const size_t len : {4095, 4096, 4097, 100000}) lengths.push_back(len);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        // The two placements catch opposite faults: a load running past the last byte, and one
        // reaching back before the first, as a 16-byte load ending at the end of a short message
        // would.
        for (const auto guard : {GuardedBuffer::Guard::AfterEnd, GuardedBuffer::Guard::BeforeStart}) {
            for (const size_t len : lengths) {
                const auto message = lumtest::randomBytes(len, 3);
                GuardedBuffer buffer(message, guard);
                // The export reads the guarded copy, while the model works on the plain vector.
                ASSERT_EQ(crcOf(e, buffer.data(), len), lumtest::modelCrc(message, e.crc.poly)) << "len " << len;
            }
        }
    }
}

// Each CRC's name becomes part of its test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FixedCrcs, ByteStream, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.crc.name); });

// Published values, the same on both paths: CRC16 | CRC24A | CRC24B | CRC24C.
struct KnownValue {
    const char* what;
    std::vector<uint8_t> message;
    uint32_t expected[4];
};

TEST(ByteStreamValues, PublishedValuesOnEveryPath) {
    const auto counting = lumtest::countingBytes(256);
    // The byte 0x01 gives the polynomial without its top term, 0x11023 leaving 0x1023 for CRC16.
    // The row 0x00-0x10 is 17 bytes long, the shortest message for which the forced answer can
    // matter.
    const std::vector<KnownValue> values = {
        {"digits 1-9", lumtest::digits(), {0x9867, 0xCDE703, 0x23EF52, 0xF48279}},
        {"one byte 0x01", {0x01}, {0x1023, 0x864CFB, 0x800063, 0xB2B117}},
        {"one byte 0xFF", {0xFF}, {0x1F10, 0xDD8538, 0x003E3E, 0x7AF4F4}},
        {"bytes 0x00-0xFF", counting, {0x0D5C, 0xD5549F, 0x7FDB6B, 0x14CC22}},
        {"bytes 0x00-0x10", {counting.begin(), counting.begin() + 17}, {0x8BE4, 0x6D5503, 0x51E68C, 0xA93314}},
        {"144 bytes 0xFF", std::vector<uint8_t>(144, 0xFF), {0xCAC0, 0x5C0F7D, 0xA9C46D, 0xDE801F}},
    };
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        for (const KnownValue& v : values) {
            // The bound is the number of columns in KnownValue::expected; both change together if
            // an export is added.
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(crcOf(kExports[i], v.message), v.expected[i])
                    << kExports[i].crc.name << " over " << v.what << ", " << answerName(answer);
            }
        }
    }
}

}  // namespace
