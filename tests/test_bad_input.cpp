// Every failing argument check of every export: its status, not one output
// byte changed, and no feature query asked. One table over all the exports
// that can fail (lumeGetLibVersion takes no arguments).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "check_order.h"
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

    // Fills the object through its raw bytes, padding included, because the test compares the
    // whole struct with memcmp. Neighbouring bytes differ, so a run of equal bytes written over
    // them changes at least some.
    Outputs() {
        auto* bytes = reinterpret_cast<uint8_t*>(this);
        for (size_t i = 0; i < sizeof(*this); ++i) bytes[i] = static_cast<uint8_t>(0xA5 ^ i);
    }
};

// The digits 1 to 9, then zeros. Nine bytes are the most that the tables' lengths ask for, apart
// from the INT32_MAX row.
const uint8_t kSource[32] = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39};

// Hides the exports' different signatures behind one callable, so a single loop can run them all.
// The outputs come in as a parameter, which lets the test hand each call a freshly patterned set.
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
// Rows with two faults pin the order of the checks: a null source with length -1 must report the
// pointer, not the length.
const ByteArgs kBadByteArgs[] = {
    {true, 4, false, lumStatusNullPointer}, {true, 0, false, lumStatusNullPointer},
    {false, 4, true, lumStatusNullPointer}, {true, -1, true, lumStatusNullPointer},
    {false, 0, true, lumStatusNullPointer}, {false, 0, false, lumStatusBadLength},
    {false, -1, false, lumStatusBadLength}, {false, INT32_MIN, false, lumStatusBadLength},
};

// Puts the export's suffix after the name it is given, so "CRC16" yields text such as
// "CRC16_8u(null, 4, crcOut)".
std::string describe(const char* fn, const ByteArgs& a) {
    return std::string(fn) + "_8u(" + (a.nullSrc ? "null" : "src") + ", " + std::to_string(a.len) + ", " +
           (a.nullOut ? "null" : "crcOut") + ")";
}

// Crosses each row with each byte export: 8 rows and 4 exports give 32 calls.
void addByteStreamCalls(std::vector<BadCall>& calls) {
    for (const lumtest::ByteExport& e : lumtest::kByteExports) {
        for (const ByteArgs& a : kBadByteArgs) {
            // The function pointer and the row are captured by value, so the stored call depends
            // on neither loop variable.
            calls.push_back({describe(e.crc.name, a), a.expected, [fn = e.fn, a](Outputs& o) {
                                 return fn(a.nullSrc ? nullptr : kSource, a.len, a.nullOut ? nullptr : o.crc);
                             }});
        }
    }
}

// The bit-stream checks: pointers, then bitLen, then both offsets; a
// destination offset must also leave room for the CRC (at most 8 mod 32).
struct BitArgs {
    bool nullSrc;
    int32_t srcBitOffset;
    bool nullDst;
    int32_t dstBitOffset;
    int32_t bitLen;
    LumStatus expected;
};
// Faults are combined here too: offsets of -1 with bitLen 0 must report the length. The last three
// rows have valid pointers, lengths and signs, and fail only on the destination shift: 9, 31, and
// INT32_MAX, which is 31 mod 32.
const BitArgs kBadBitArgs[] = {
    {true, 0, false, 0, 8, lumStatusNullPointer},
    {true, -1, false, -1, 0, lumStatusNullPointer},
    {false, 0, true, 0, 8, lumStatusNullPointer},
    {false, -1, true, 0, 0, lumStatusNullPointer},
    {false, 0, false, 0, 0, lumStatusBadLength},
    {false, 0, false, 0, -1, lumStatusBadLength},
    {false, 0, false, 0, INT32_MIN, lumStatusBadLength},
    {false, -1, false, -1, 0, lumStatusBadLength},
    {false, -1, false, 0, 8, lumStatusBadOffset},
    {false, 0, false, -1, 8, lumStatusBadOffset},
    {false, INT32_MIN, false, INT32_MIN, INT32_MAX, lumStatusBadOffset},
    {false, 0, false, 9, 8, lumStatusBadOffset},
    {false, 0, false, 31, 72, lumStatusBadOffset},
    {false, 0, false, INT32_MAX, 72, lumStatusBadOffset},
};

std::string describe(const char* fn, const BitArgs& a) {
    return std::string(fn) + "_1u(" + (a.nullSrc ? "null" : "src") + ", " + std::to_string(a.srcBitOffset) + ", " +
           (a.nullDst ? "null" : "dst") + ", " + std::to_string(a.dstBitOffset) + ", " + std::to_string(a.bitLen) + ")";
}

void addBitStreamCalls(std::vector<BadCall>& calls) {
    for (const lumtest::BitExport& e : lumtest::kBitExports) {
        for (const BitArgs& a : kBadBitArgs) {
            calls.push_back({describe(e.crc.name, a), a.expected, [fn = e.fn, a](Outputs& o) {
                                 return fn(a.nullSrc ? nullptr : kSource, a.srcBitOffset, a.nullDst ? nullptr : o.dst,
                                           a.dstBitOffset, a.bitLen);
                             }});
        }
    }
}

// The generic CRC's checks: pointers, the length, then the polynomial's width
// (also with a record), then the record's polynomial.
enum class Record { None, For1ABCDE1 };
struct GenericArgs {
    bool nullSrc;
    int32_t len;
    uint64_t poly;
    Record record;
    bool nullOut;
    LumStatus expected;
};
// The refused widths are those of 0x7F (degree 6), 0x10000B (degree 20), 0x3FFFFFFFF (degree 33)
// and 0, which has no degree. The last two rows have the widths 24 and 32, so they get as far as
// the comparison with the record; in the final one the low 32 bits agree, so a comparison cut to
// 32 bits would miss the difference.
const GenericArgs kBadGenericArgs[] = {
    {true, 9, 0x1000000AF, Record::None, false, lumStatusNullPointer},
    {true, 0, 0, Record::None, false, lumStatusNullPointer},
    {false, 9, 0x104C11DB7, Record::None, true, lumStatusNullPointer},
    {false, -1, 0x10000B, Record::For1ABCDE1, true, lumStatusNullPointer},
    {false, 0, 0x10000B, Record::None, false, lumStatusBadLength},
    {false, -1, 0x11021, Record::None, false, lumStatusBadLength},
    {false, INT32_MIN, 0x1ABCDE1, Record::For1ABCDE1, false, lumStatusBadLength},
    {false, 9, 0, Record::None, false, lumStatusBadCrcWidth},
    {false, 9, 0x10000B, Record::None, false, lumStatusBadCrcWidth},
    {false, 9, 0x10000B, Record::For1ABCDE1, false, lumStatusBadCrcWidth},
    {false, 9, 0x3FFFFFFFF, Record::None, false, lumStatusBadCrcWidth},
    {false, 9, 0x7F, Record::For1ABCDE1, false, lumStatusBadCrcWidth},
    {false, 9, 0x1ABCDE3, Record::For1ABCDE1, false, lumStatusTableMismatch},
    {false, 9, 0x101ABCDE1, Record::For1ABCDE1, false, lumStatusTableMismatch},  // differs only in bit 32
};

std::string hex(uint64_t value) {
    // The longest text is "0x", 16 digits and the terminator, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string describe(const GenericArgs& a) {
    return std::string("lumsCRC_8u(") + (a.nullSrc ? "null" : "src") + ", " + std::to_string(a.len) + ", " +
           hex(a.poly) + (a.record == Record::None ? ", null" : ", record for 0x1ABCDE1") + ", init" +
           (a.nullOut ? ", null)" : ", crcOut)");
}

void addGenericCalls(std::vector<BadCall>& calls) {
    for (const GenericArgs& a : kBadGenericArgs) {
        calls.push_back({describe(a), a.expected, [a](Outputs& o) {
                             // The record is built inside the call, for rows without one as well,
                             // so the lambda refers to nothing outside itself that could expire.
                             // The test's zero count of feature queries therefore covers the
                             // generator too.
                             LumCRCOptPoly record{};
                             // Without a complete record the status of lumsCRC_8u would say
                             // nothing about the row, so the call ends here.
                             if (lumsGenCRCOptPoly_8u(0x1ABCDE1, &record) != lumStatusOk) return LumStatus{1};
                             return lumsCRC_8u(a.nullSrc ? nullptr : kSource, a.len, a.poly,
                                               a.record == Record::None ? nullptr : &record, 0xFFFFFFFF,
                                               a.nullOut ? nullptr : o.crc);
                         }});
    }
}

// The generator's checks: the record pointer, then the width.
void addGeneratorCalls(std::vector<BadCall>& calls) {
    calls.push_back({"lumsGenCRCOptPoly_8u(0x104C11DB7, null)", lumStatusNullPointer,
                     [](Outputs&) { return lumsGenCRCOptPoly_8u(0x104C11DB7, nullptr); }});
    // Both arguments are bad; the pointer has to be reported first.
    calls.push_back({"lumsGenCRCOptPoly_8u(0, null)", lumStatusNullPointer,
                     [](Outputs&) { return lumsGenCRCOptPoly_8u(0, nullptr); }});
    // The degrees are none, 6, 9, 20, 33 and 63. The last value's low 32 bits are 0x107, of degree
    // 8, so a width taken from only those bits would not be the polynomial's own.
    for (const uint64_t poly : {0x0ULL, 0x7FULL, 0x3FFULL, 0x10000BULL, 0x3FFFFFFFFULL, 0x8000000000000107ULL}) {
        calls.push_back({"lumsGenCRCOptPoly_8u(" + hex(poly) + ", record)", lumStatusBadCrcWidth,
                         [poly](Outputs& o) { return lumsGenCRCOptPoly_8u(poly, &o.table); }});
    }
}

// Gathers 32 byte-stream, 56 bit-stream, 14 generic and 8 generator calls, 110 in all.
std::vector<BadCall> allBadCalls() {
    std::vector<BadCall> calls;
    addByteStreamCalls(calls);
    addBitStreamCalls(calls);
    addGenericCalls(calls);
    addGeneratorCalls(calls);
    return calls;
}

TEST(BadInput, EveryFailedCheckReturnsItsStatusAndChangesNothing) {
    for (const BadCall& c : allBadCalls()) {
        // Made anew for each row, which sets the call count back to zero; a single probe outside
        // the loop would blame later rows for an earlier row's query.
        ScopedFeatureAnswer probe(FeatureAnswer::FromCore);
        Outputs outputs;
        const Outputs before = outputs;
        EXPECT_EQ(c.call(outputs), c.expected) << c.what;
        // Comparing the whole struct also catches a write beside the intended output, such as one
        // to crc[1].
        EXPECT_EQ(std::memcmp(&outputs, &before, sizeof outputs), 0) << c.what << " wrote an output";
        EXPECT_EQ(lumtest::featureCalls(), 0u) << c.what << " asked the feature query";
    }
}

// The check order that the fuzzers take their expected statuses from gives
// every status written by hand above.
TEST(BadInput, TheSharedCheckOrderGivesEveryStatusOfTheTable) {
    using lumtest::firstFailingCheck;
    // Each row is handed over as the check list's argument record, so the braces must keep that
    // record's field order.
    for (const ByteArgs& a : kBadByteArgs) {
        EXPECT_EQ(firstFailingCheck(lumtest::kByteChecks, {a.nullSrc, a.len, a.nullOut}), a.expected)
            << describe("lumsCRC16", a);
    }
    for (const BitArgs& a : kBadBitArgs) {
        EXPECT_EQ(firstFailingCheck(lumtest::kBitChecks, {a.nullSrc, a.srcBitOffset, a.nullDst, a.dstBitOffset, a.bitLen}),
                  a.expected)
            << describe("lumsCRC16", a);
    }
    // One record serves all the rows below, since here it is only passed to the checks and no CRC
    // is computed with it.
    LumCRCOptPoly record{};
    ASSERT_EQ(lumsGenCRCOptPoly_8u(0x1ABCDE1, &record), lumStatusOk);
    for (const GenericArgs& a : kBadGenericArgs) {
        bool builtIn = false;
        // Tells the checks whether the polynomial can do without a record: true for 0x11021, false
        // for 0x10000B.
        for (const uint64_t p : lumtest::kBuiltInPolys) builtIn = builtIn || p == a.poly;
        const LumCRCOptPoly* optPoly = a.record == Record::None ? nullptr : &record;
        EXPECT_EQ(firstFailingCheck(lumtest::kGenericChecks, {a.nullSrc, a.len, a.nullOut, a.poly, builtIn, optPoly}),
                  a.expected)
            << describe(a);
    }
    // Here the flag after the polynomial means a null record: with it set a good polynomial still
    // gives the pointer status, and without it the width of 0x10000B is what fails.
    EXPECT_EQ(firstFailingCheck(lumtest::kGeneratorChecks, {0x104C11DB7, true}), lumStatusNullPointer);
    EXPECT_EQ(firstFailingCheck(lumtest::kGeneratorChecks, {0x10000B, false}), lumStatusBadCrcWidth);
}

}  // namespace
