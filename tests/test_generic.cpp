// The generic CRC and its record generator through the public interface:
// published values, every kernel against the model, the checks and their
// order, and reads that stay inside the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "guarded_buffer.h"
#include "lumee9.h"

namespace {

using lumtest::GuardedBuffer;

// tableFor fills its record with the byte 0xA5, so a 32-bit field that the generator leaves alone
// reads back as this same word. The fill byte and this constant must change together.
constexpr uint32_t kSentinel = 0xA5A5A5A5;
// A width-16 polynomial with its own tests: T10DifAcrossEveryPathBoundary pins its words at chosen
// lengths, and BuiltInPolynomials adds each length from 301 to 1100 for it.
constexpr uint64_t kT10Dif = 0x18BB7;
const auto& kBuiltIns = lumtest::kBuiltInPolys;

using lumtest::widthOf;

// The initial value with each bit inside the width set. For 0x107, of width 8, the shift is 24 and
// the result 0xFF; for width 32 the shift is 0. The width must be between 1 and 32, since shifting
// a 32-bit word by 32 is undefined.
uint32_t allOnes(uint64_t poly) { return 0xFFFFFFFFU >> (32 - widthOf(poly)); }

// Returns the status beside the word, so that callers can accept a warning status and still
// compare the CRC. If the call stored nothing, crc still holds kSentinel.
struct Result {
    LumStatus status;
    uint32_t crc;
};

// One call of lumsCRC_8u; the word after the result must keep its sentinel.
Result crcCall(const uint8_t* data, size_t len, uint64_t poly, const LumCRCOptPoly* table, uint32_t init) {
    // Two words although one is the result: a kernel that stored 64 or 128 bits would change
    // out[1].
    uint32_t out[2] = {kSentinel, kSentinel};
    // The length is narrowed to the signed 32-bit type of the interface, so len must not exceed
    // INT32_MAX. The tests of zero and negative lengths call lumsCRC_8u directly instead.
    const LumStatus status = lumsCRC_8u(data, static_cast<int32_t>(len), poly, table, init, out);
    EXPECT_EQ(out[1], kSentinel) << "wrote past the result word";
    return {status, out[0]};
}
Result crcCall(const std::vector<uint8_t>& data, uint64_t poly, const LumCRCOptPoly* table, uint32_t init) {
    return crcCall(data.data(), data.size(), poly, table, init);
}

// A record from the generator, its padding holding a sentinel.
LumCRCOptPoly tableFor(uint64_t poly) {
    LumCRCOptPoly table;
    // Filling the record before generation lets FillsThePublishedRecords tell a field that was
    // left alone from one that was written.
    std::memset(&table, 0xA5, sizeof table);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(lumsGenCRCOptPoly_8u(poly, &table), lumStatusOk) << std::hex << poly;
    return table;
}

// Generated once per polynomial, as callers are meant to.
const LumCRCOptPoly& cachedTableFor(uint64_t poly) {
    // The map lives until the program ends and is shared by the tests. A std::map does not move
    // its elements on insertion, so a reference handed out earlier stays valid when another
    // polynomial is added. A container that relocates its elements would break that.
    static std::map<uint64_t, LumCRCOptPoly> tables;
    const auto found = tables.find(poly);
    return found != tables.end() ? found->second : tables.emplace(poly, tableFor(poly)).first->second;
}

// The CRC by every way open to a polynomial, checked to agree: a built-in with
// no record and with a record for another polynomial; any other polynomial
// with its own record (0) and without one (+53).
uint32_t crcEveryWay(const uint8_t* data, size_t len, uint64_t poly, uint32_t init) {
    const bool builtIn = std::find(std::begin(kBuiltIns), std::end(kBuiltIns), poly) != std::end(kBuiltIns);
    // A built-in gets the record of 0x1ABCDE1, which does not match it, so agreement with the call
    // below shows that the record had no influence. This needs 0x1ABCDE1 to stay outside
    // kBuiltIns; as a polynomial under test it gets its own record like any other.
    const Result withTable = crcCall(data, len, poly, &cachedTableFor(builtIn ? 0x1ABCDE1 : poly), init);
    const Result without = crcCall(data, len, poly, nullptr, init);
    EXPECT_EQ(withTable.status, lumStatusOk);
    // Without a record, a polynomial that is not built in yields a warning and not a failure: the
    // CRC is still stored, and the next line compares it.
    EXPECT_EQ(without.status, builtIn ? lumStatusOk : lumStatusNoTableWarning);
    EXPECT_EQ(withTable.crc, without.crc) << std::hex << "poly 0x" << poly << std::dec << " len " << len;
    // The word is widened first because a width-32 polynomial shifts it by 32, which is undefined
    // for a 32-bit type. For width 8 a word of 0x1F4 would leave 1 here and fail.
    EXPECT_EQ(uint64_t{withTable.crc} >> widthOf(poly), 0u) << "upper bits not zero";
    return withTable.crc;
}
uint32_t crcEveryWay(const std::vector<uint8_t>& data, uint64_t poly, uint32_t init) {
    return crcEveryWay(data.data(), data.size(), poly, init);
}

// Gives the model's CRC of the first len bytes, so one random buffer can serve a whole sweep of
// lengths. len must not exceed data.size().
uint32_t model(const std::vector<uint8_t>& data, size_t len, uint64_t poly, uint32_t init) {
    return lumtest::modelCrc(lumtest::bitsOf(data.data(), len), poly, init);
}

// Every length to 300 (the short paths, the few blocks, the 128-bit walk and
// the wide kernels that run no pass), around two and four passes of the
// 512-bit walk (512 and 1024 bytes), and some longer.
std::vector<size_t> sweepLengths() {
    std::vector<size_t> lengths;
    for (size_t len = 1; len <= 300; ++len) lengths.push_back(len);
    // Tests that use this list need at least 65537 bytes of data, the longest entry.
    for (const size_t len : {511, 512, 513, 1023, 1024, 1025, 4111, 65537}) lengths.push_back(len);
    return lengths;
}

// Random polynomials of each width: top bit set, random low bits, with and without x^0.
std::vector<uint64_t> randomPolys(uint32_t seed) {
    // The seed fixes the sequence, so a failing polynomial comes back on the next run. Each width
    // takes one draw, so adding a width in the middle changes the polynomials of those after it.
    std::mt19937_64 rng(seed);
    std::vector<uint64_t> polys;
    for (const unsigned width : {8, 16, 24, 32}) {
        // Keeps the bits below the top one. For width 8 that is a value from 0 to 0xFF, and the
        // two polynomials made from it are an odd one from 0x101 to 0x1FF and the even one just
        // below it.
        const uint64_t low = rng() & ((1ULL << width) - 1);
        polys.push_back((1ULL << width) | low | 1);
        polys.push_back((1ULL << width) | (low & ~1ULL));
    }
    return polys;
}

// ---- lumsGenCRCOptPoly_8u ----

struct PublishedRecord {
    uint64_t poly;
    uint64_t mu;
    // Lists just the indices to compare, so a record may be checked in part: the entry for 0x107
    // covers indices 0 and 1 and leaves the other powers to the test against the model.
    std::vector<std::pair<size_t, uint32_t>> powers;  // index, x^e mod P'
};

TEST(GenCRCOptPoly, FillsThePublishedRecords) {
    const uint32_t crc32[19] = {0x490D678D, 0xF200AA66, 0x17D3315D, 0xCD8C54B5, 0xAB40B71E, 0xC053585D, 0x766F1B78,
                                0xD3504EC7, 0x57A84455, 0x5395A0EA, 0x54F2D5C7, 0x34E45A63, 0x8762C1F6, 0x6AC7E7D7,
                                0xFCD922AF, 0x022FFCA5, 0x9D9EE22F, 0x18516899, 0xA3DC8551};
    // The low halves are zero because P' is the width-16 polynomial moved up by 16 bits, so a
    // remainder modulo P' is a multiple of x^16. In the same way the width-24 words below end in
    // 00 and the width-8 words in 000000.
    const uint32_t gcrc16[19] = {0xAA510000, 0xEB230000, 0x10E20000, 0x45B40000, 0x8DDC0000, 0xB8E00000, 0xBD640000,
                                 0x9FE50000, 0x78B30000, 0x84200000, 0x9C1A0000, 0x15B70000, 0x9E3A0000, 0xF4E70000,
                                 0x43470000, 0xFA0D0000, 0x36FB0000, 0x20930000, 0x3F680000};
    const uint32_t zeros[19] = {};
    // Takes the array by reference with its size in the type, so a list that is not exactly 19
    // words long does not compile.
    auto all = [](const uint32_t(&values)[19]) {
        std::vector<std::pair<size_t, uint32_t>> powers;
        for (size_t i = 0; i < 19; ++i) powers.emplace_back(i, values[i]);
        return powers;
    };
    // mu is the quotient of x^64 by P'. For 0x100, P' is x^32 and the quotient x^32 exactly, hence
    // 0x100000000. For 0x107, index 0 is x^64 mod P': x^40 mod P is 0x62, and moving it up by 24
    // gives 0x62000000.
    const PublishedRecord records[] = {
        {0x104C11DB7, 0x104D101DF, all(crc32)},
        {0x11021, 0x111303471, all(gcrc16)},
        {0x107, 0x107156A16, {{0, 0x62000000}, {1, 0x79000000}}},
        {0x1864CFB, 0x1F845FE24, {{0, 0xD9FE8C00}, {18, 0x21342700}}},
        {0x11023, 0x111323677, {{0, 0xE4790000}}},
        {0x100, 0x100000000, all(zeros)},  // x^8: every power of x from x^64 on is a multiple of P'
    };
    for (const PublishedRecord& r : records) {
        const LumCRCOptPoly table = tableFor(r.poly);
        EXPECT_EQ(table.poly, r.poly);
        EXPECT_EQ(table.mu, r.mu) << std::hex << r.poly;
        for (const auto& [i, value] : r.powers)
            EXPECT_EQ(table.powMod[i], value) << std::hex << r.poly << " powMod " << i;
        EXPECT_EQ(table.reserved, kSentinel) << "the padding was written";
    }
}

// x^e mod P' by the shift-register model: from 1, e - (32 - n) zero bits
// give x^(e - 32 + n) mod P, which is x^e mod P' moved down by 32 - n.
TEST(GenCRCOptPoly, RecordHoldsPowersOfXAndTheBarrettQuotient) {
    // Entry i is the exponent that belongs to powMod[i], so the order must match the record. The
    // step is 64 from index 1 to 16, but the last two jump to 2016 and 2080.
    const uint32_t exponents[19] = {64,  96,  160, 224, 288, 352, 416,  480,  544, 608,
                                    672, 736, 800, 864, 928, 992, 1056, 2016, 2080};
    for (const uint64_t poly : randomPolys(11)) {
        const LumCRCOptPoly table = tableFor(poly);
        const unsigned shift = 32 - widthOf(poly);
        for (size_t i = 0; i < 19; ++i) {
            // For width 8 the shift is 24, so exponent 64 takes 40 zero bits and yields x^40 mod
            // P. Shifting that up by 24 gives x^64 mod P', the form the record holds.
            const std::vector<bool> zeros(exponents[i] - shift, false);
            EXPECT_EQ(table.powMod[i], lumtest::modelCrc(zeros, poly, 1) << shift)
                << std::hex << poly << " powMod " << i;
        }
        // mu * P' = x^64 + (a remainder below x^32): with mu of degree 32 the product
        // has degree 64, and its bits 63..32 must be zero.
        const uint64_t aligned = poly << shift;
        // A carry-less multiplication by shift and XOR. The x^64 term falls off the top of the
        // 64-bit word, which is why the check below expects zero in the upper half and not a
        // single bit.
        uint64_t productLow = 0;
        for (int bit = 0; bit <= 32; ++bit) {
            if ((table.mu >> bit) & 1) productLow ^= aligned << bit;
        }
        // This also covers the loop's range: a bit of mu above bit 32 would not be multiplied in,
        // but it would make this value differ from 1.
        EXPECT_EQ(table.mu >> 32, 1u) << std::hex << poly;
        EXPECT_EQ(productLow >> 32, 0u) << std::hex << poly;
    }
}

TEST(GenCRCOptPoly, RejectsOtherWidthsAndNullAndWritesNothing) {
    // The degrees are 9, 6, 20 and 33, then the zero polynomial, then 0, 7, 40 and 63. The entry
    // with bit 40 carries the valid 0x11021 in its low bits, so a check that looked at 32 or 33
    // bits would accept it.
    const uint64_t rejected[] = {0x3FF, 0x7F, 0x10000B, 0x3FFFFFFFF, 0, 1, 0x80, (1ULL << 40) | 0x11021, 1ULL << 63};
    for (const uint64_t poly : rejected) {
        LumCRCOptPoly table;
        std::memset(&table, 0x5A, sizeof table);
        const LumCRCOptPoly before = table;
        EXPECT_EQ(lumsGenCRCOptPoly_8u(poly, &table), lumStatusBadCrcWidth) << std::hex << poly;
        // Compares whole records, so a change to any field or to the padding shows up.
        EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0) << std::hex << poly;
        // Both arguments are bad here, which pins the order: the null pointer is reported before
        // the width.
        EXPECT_EQ(lumsGenCRCOptPoly_8u(poly, nullptr), lumStatusNullPointer) << std::hex << poly;
    }
    EXPECT_EQ(lumsGenCRCOptPoly_8u(0x107, nullptr), lumStatusNullPointer);
}

// ---- lumsCRC_8u: published values ----

struct DigitWords {
    uint64_t poly;
    uint32_t initZero;
    // The initial value is all ones within the width, from allOnes: 0xFF for 0x107, 0xFFFFFF for
    // 0x1864CFB.
    uint32_t initAllOnes;
};

TEST(GenericCrcValues, PublishedWordsOverTheNineDigits) {
    const DigitWords words[] = {
        {0x11023, 0x9867, 0xBF62},
        {0x11021, 0x31C3, 0x29B1},
        {kT10Dif, 0xD0DB, 0x8E3C},
        {0x1864CFB, 0xCDE703, 0xC3A394},
        {0x1800063, 0x23EF52, 0xDFF05A},
        {0x1B2B117, 0xF48279, 0x4F9FD0},
        {0x104C11DB7, 0x89A1897F, 0x0376E6E7},
        {0x107, 0xF4, 0xFB},
        {0x1D5, 0xBC, 0x7C},
        {0x1000B, 0x0FB3, 0x95EA},
        {0x18005, 0xFEE8, 0xAEE7},
        {0x1000005, 0x36EBB8, 0x36EB74},
        {0x1000000AF, 0xBD0BE338, 0xA5FD3138},
        {0x104C11DB3, 0x801CCC07, 0xC5151822},
        {0x1F4ACFB13, 0x6C9F84A8, 0xC683B9E5},
    };
    const auto digits = lumtest::digits();
    for (const DigitWords& w : words) {
        EXPECT_EQ(crcEveryWay(digits, w.poly, 0), w.initZero) << std::hex << w.poly;
        EXPECT_EQ(crcEveryWay(digits, w.poly, allOnes(w.poly)), w.initAllOnes) << std::hex << w.poly;
    }
}

TEST(GenericCrcValues, PublishedWordsOverCountingBytes) {
    const auto counting = lumtest::countingBytes(1000);
    struct Case {
        uint64_t poly;
        uint32_t init;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x104C11DB7, 0, 0x59C095F4}, {0x104C11DB7, 0xFFFFFFFF, 0xA7D7BA6B}, {0x1864CFB, 0, 0x001678A2},
        {0x11021, 0xFFFF, 0x3A35},    {0x1000000AF, 0, 0x16EBDBA8},          {0x107, 0, 0xD7},
    };
    for (const Case& c : cases) EXPECT_EQ(crcEveryWay(counting, c.poly, c.init), c.expected) << std::hex << c.poly;
}

TEST(GenericCrcValues, T10DifAcrossEveryPathBoundary) {
    struct Case {
        size_t len;
        uint32_t initZero;
        uint32_t initAllOnes;
    };
    // The first rows can be followed by hand. With init 0 the leading byte 0x00 leaves the
    // register at 0, and the next byte, 0x01, gives x^16 mod P, which is the low half of 0x18BB7:
    // 0x8BB7.
    const Case cases[] = {
        {1, 0x0000, 0xAAB3},   {2, 0x8BB7, 0xD8F8},    {3, 0xE9BB, 0x3D9B},   {4, 0x83CC, 0xA736},
        {15, 0x72D3, 0xD135},  {16, 0x20DB, 0x429E},   {17, 0x2657, 0x8E97},  {31, 0xB247, 0xBE3B},
        {32, 0x0224, 0x239C},  {127, 0xCE1C, 0x4DBC},  {128, 0x5051, 0xDD8E}, {143, 0x40AC, 0xE854},
        {255, 0xB3D3, 0xBC38}, {256, 0x563B, 0xF7ED},  {257, 0x9992, 0x570E}, {383, 0xE483, 0xCC10},
        {384, 0x15AF, 0xC088}, {1024, 0x9C80, 0xD801},
    };
    const auto counting = lumtest::countingBytes(1024);
    for (const Case& c : cases) {
        EXPECT_EQ(crcEveryWay(counting.data(), c.len, kT10Dif, 0), c.initZero) << "len " << c.len;
        EXPECT_EQ(crcEveryWay(counting.data(), c.len, kT10Dif, 0xFFFF), c.initAllOnes) << "len " << c.len;
    }
    const auto digits = lumtest::digits();
    // Words of the first one to four digits, so the entry for len is at len - 1. Each is a message
    // shorter than one 128-bit block.
    const uint32_t prefixes[] = {0x76E0, 0x8A86, 0x25EC, 0x337A};
    for (size_t len = 1; len <= 4; ++len) EXPECT_EQ(crcEveryWay(digits.data(), len, kT10Dif, 0), prefixes[len - 1]);
}

// Short messages whose word follows from the definition, including initial
// values with bits at or above the width (which take no part).
TEST(GenericCrcValues, PublishedShortCases) {
    const auto digits = lumtest::digits();
    struct Case {
        const char* what;
        uint64_t poly;
        std::vector<uint8_t> bytes;
        uint32_t init;
        uint32_t expected;
    };
    // The rows on the width come in pairs with one expected word: 0x12345678 and 0x5678 must agree
    // for a width-16 polynomial. In the row for 0x104C11DB7, init 1 moves up by eight bits to
    // 0x100 without reaching bit 32, so nothing is reduced.
    const std::vector<Case> cases = {
        {"0x01 gives the low bits of P", 0x107, {0x01}, 0, 0x07},
        {"0x01 gives the low bits of P", 0x18005, {0x01}, 0, 0x8005},
        {"0x01 gives the low bits of P", 0x11021, {0x01}, 0, 0x1021},
        {"0x01 gives the low bits of P", 0x104C11DB3, {0x01}, 0, 0x04C11DB3},
        {"0x00 after init 1 gives x^8 mod P", 0x107, {0x00}, 1, 0x07},
        {"0x00 after init 1 gives x^8 mod P", 0x104C11DB7, {0x00}, 1, 0x100},
        {"init above the width", 0x107, {0x00}, 0xFFFFFFFF, 0xF3},
        {"init within the width", 0x107, {0x00}, 0xFF, 0xF3},
        {"init above the width", 0x107, {0x00, 0x00}, 0xFFFFFFFF, 0xD7},
        {"init within the width", 0x107, {0x00, 0x00}, 0xFF, 0xD7},
        {"init above the width", 0x18005, {0x00}, 0xFFFFFFFF, 0xFD02},
        {"init within the width", 0x18005, {0x00}, 0xFFFF, 0xFD02},
        {"init above the width", 0x11021, digits, 0xFFFF1234, 0xEDEB},
        {"init within the width", 0x11021, digits, 0x1234, 0xEDEB},
        {"init above the width", kT10Dif, digits, 0x12345678, 0xFF48},
        {"init within the width", kT10Dif, digits, 0x5678, 0xFF48},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crcEveryWay(c.bytes, c.poly, c.init), c.expected) << c.what << std::hex << ", 0x" << c.poly;
}

// ---- lumsCRC_8u: against the model ----

TEST(GenericCrcModel, RandomPolynomialsOfEveryWidth) {
    const auto data = lumtest::randomBytes(65537, 21);
    std::mt19937 rng(22);
    for (const uint64_t poly : randomPolys(23)) {
        // A full 32-bit word, not cut to the width, so the narrower polynomials also run with
        // initial bits above their width set.
        const uint32_t init = rng();
        for (const size_t len : sweepLengths()) {
            // ASSERT ends the test at the first mismatch; with EXPECT, one broken kernel could
            // report hundreds of lengths.
            ASSERT_EQ(crcEveryWay(data.data(), len, poly, init), model(data, len, poly, init))
                << std::hex << "poly 0x" << poly << " init 0x" << init << std::dec << " len " << len;
        }
    }
}

TEST(GenericCrcModel, BuiltInPolynomials) {
    const auto data = lumtest::randomBytes(65537, 31);
    std::mt19937 rng(32);
    for (const uint64_t poly : kBuiltIns) {
        std::vector<size_t> lengths = sweepLengths();
        if (poly == kT10Dif) {
            // The sweep already holds a few of these lengths, such as 512 and 1024; they run
            // twice, which does no harm.
            for (size_t len = 301; len <= 1100; ++len) lengths.push_back(len);
        }
        const uint32_t init = rng();
        for (const size_t len : lengths) {
            ASSERT_EQ(crcEveryWay(data.data(), len, poly, init), model(data, len, poly, init))
                << std::hex << "poly 0x" << poly << " init 0x" << init << std::dec << " len " << len;
        }
    }
}

// With init 0 the generic CRC is the fixed CRC of the same polynomial, whichever path that takes.
TEST(GenericCrcModel, InitZeroGivesTheFixedCrcs) {
    using FixedFn = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);
    const std::pair<uint64_t, FixedFn> fixed[] = {
        {0x11023, lumsCRC16_8u}, {0x1864CFB, lumsCRC24a_8u}, {0x1800063, lumsCRC24b_8u}, {0x1B2B117, lumsCRC24c_8u}};
    const auto data = lumtest::randomBytes(65537, 41);
    for (const lumtest::FeatureAnswer answer : lumtest::forcibleAnswers()) {
        // Must stay alive while the fixed functions run, as it controls the feature answer they
        // see. It is made anew for each answer and ends with the loop body.
        lumtest::ScopedFeatureAnswer probe(answer);
        for (const auto& [poly, fn] : fixed) {
            for (const size_t len : sweepLengths()) {
                uint32_t expected = 0;
                ASSERT_EQ(fn(data.data(), static_cast<int32_t>(len), &expected), lumStatusOk);
                ASSERT_EQ(crcEveryWay(data.data(), len, poly, 0), expected)
                    << std::hex << poly << std::dec << " len " << len;
            }
        }
    }
}

TEST(GenericCrcModel, MessageFollowedByItsCrcGivesZero) {
    std::vector<uint64_t> polys(std::begin(kBuiltIns), std::end(kBuiltIns));
    for (const uint64_t poly : randomPolys(51)) polys.push_back(poly);
    for (const uint64_t poly : polys) {
        // One value within each width, one with all bits set and one mixed: the property holds for
        // any start, provided both calls use the same init.
        for (const uint32_t init : {0U, 0xFFFFFFFFU, 0x9E3779B9U}) {
            for (const size_t len : {1, 3, 4, 12, 15, 16, 17, 31, 32, 255, 256, 1000}) {
                auto message = lumtest::randomBytes(len, static_cast<uint32_t>(len + poly));
                const uint32_t crc = crcEveryWay(message, poly, init);
                // The CRC is appended most significant byte first, so width 24 uses shifts of 16,
                // 8 and 0. For 0x107 with init 0, the message 0x01 gives 0x07; appending 0x07
                // cancels the register and leaves 0. The opposite byte order would not cancel for
                // the wider polynomials.
                for (int shift = static_cast<int>(widthOf(poly)) - 8; shift >= 0; shift -= 8) {
                    message.push_back(static_cast<uint8_t>(crc >> shift));
                }
                EXPECT_EQ(crcEveryWay(message, poly, init), 0u) << std::hex << poly << std::dec << " len " << len;
            }
        }
    }
}

// ---- lumsCRC_8u: checks ----

TEST(GenericCrcChecks, StatusOrderAndNothingWrittenOnFailure) {
    const uint8_t data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const LumCRCOptPoly foreign = tableFor(0x1ABCDE1);
    GuardedBuffer unreadable(0, GuardedBuffer::Guard::AfterEnd);  // any read of it faults
    const auto* noAccess = reinterpret_cast<const LumCRCOptPoly*>(unreadable.data());
    struct Case {
        const char* what;
        const uint8_t* src;
        int32_t len;
        uint64_t poly;
        const LumCRCOptPoly* table;
        // A flag and not a pointer, since the output array is created afresh for each case inside
        // the loop.
        bool nullOut;
        LumStatus expected;
    };
    // Rows with more than one fault fix the order of the checks: null pointers, then the length,
    // then the width, then the record. The first row has a null source, length 0 and a width of
    // 20, and must report the null pointer.
    const Case cases[] = {
        {"null src before the length", nullptr, 0, 0x10000B, nullptr, false, lumStatusNullPointer},
        {"null src", nullptr, 9, 0x104C11DB7, nullptr, false, lumStatusNullPointer},
        {"null crcOut", data, 9, 0x104C11DB7, nullptr, true, lumStatusNullPointer},
        {"null crcOut before the width", data, 9, 0x10000B, nullptr, true, lumStatusNullPointer},
        {"length 0 before the width", data, 0, 0x10000B, nullptr, false, lumStatusBadLength},
        {"negative length", data, -1, 0x107, &foreign, false, lumStatusBadLength},
        {"most negative length", data, INT32_MIN, 0x104C11DB7, nullptr, false, lumStatusBadLength},
        {"width 20", data, 9, 0x10000B, nullptr, false, lumStatusBadCrcWidth},
        {"width before the table", data, 9, 0x10000B, &foreign, false, lumStatusBadCrcWidth},
        {"width before the table is read", data, 9, 0x10000B, noAccess, false, lumStatusBadCrcWidth},
        {"zero polynomial", data, 9, 0, nullptr, false, lumStatusBadCrcWidth},
        {"bit above bit 32", data, 9, 0x3FFFFFFFF, nullptr, false, lumStatusBadCrcWidth},
        {"bit far above bit 32", data, 9, (1ULL << 40) | 0x11021, nullptr, false, lumStatusBadCrcWidth},
        {"width 9", data, 9, 0x3FF, nullptr, false, lumStatusBadCrcWidth},
        {"table for another polynomial", data, 9, 0x1ABCDE3, &foreign, false, lumStatusTableMismatch},
    };
    for (const Case& c : cases) {
        uint32_t out[2] = {kSentinel, kSentinel};
        EXPECT_EQ(lumsCRC_8u(c.src, c.len, c.poly, c.table, 0x1234, c.nullOut ? nullptr : out), c.expected) << c.what;
        // Checked for the null-output rows too, where the array is simply not passed and so must
        // be unchanged.
        EXPECT_EQ(out[0], kSentinel) << c.what;
        EXPECT_EQ(out[1], kSentinel) << c.what;
    }
}

// The record's polynomial is compared with all 64 bits of poly: a check of
// fewer bits would take a width-32 record for a width-24 polynomial with the
// same low word, and store a wrong CRC with status 0.
TEST(GenericCrcChecks, RecordIsRefusedWhicheverBitOfItsPolynomialDiffers) {
    const uint8_t data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* what;
        uint64_t madeFor;     // the polynomial the record is generated for
        // Needed because the generator rejects polynomials with bits above bit 32, so such a
        // record can't be generated and has to be altered afterwards.
        uint64_t fieldFlips;  // bits then flipped in its poly field
        uint64_t poly;
    };
    // These polynomials must not be built-ins, for which the record is ignored and no mismatch
    // reported. In the first two rows both polynomials have the low word 0x010000AF and differ in
    // bit 32 alone; the flip ~0ULL << 33 covers bits 33 to 63.
    const Case cases[] = {
        {"bit 32: width-32 record, width-24 poly", 0x1010000AF, 0, 0x010000AF},
        {"bit 32: width-24 record, width-32 poly", 0x010000AF, 0, 0x1010000AF},
        {"bit 40, width 32", 0x1000000AF, 1ULL << 40, 0x1000000AF},
        {"bit 63, width 32", 0x1000000AF, 1ULL << 63, 0x1000000AF},
        {"every bit above 32", 0x1000000AF, ~0ULL << 33, 0x1000000AF},
        {"bit 63, width 8", 0x107, 1ULL << 63, 0x107},
        {"bit 40, width 16", 0x1C867, 1ULL << 40, 0x1C867},
        {"bit 31", 0x1800000AF, 0, 0x1000000AF},
        {"bit 0", 0x1ABCDE1, 0, 0x1ABCDE0},
    };
    for (const Case& c : cases) {
        LumCRCOptPoly record = tableFor(c.madeFor);
        record.poly ^= c.fieldFlips;
        uint32_t out[2] = {kSentinel, kSentinel};
        EXPECT_EQ(lumsCRC_8u(data, 9, c.poly, &record, 0, out), lumStatusTableMismatch) << c.what;
        EXPECT_EQ(out[0], kSentinel) << c.what << ": wrote a result";
        EXPECT_EQ(out[1], kSentinel) << c.what;
    }
}

TEST(GenericCrcChecks, BuiltInsNeverReadTheCallersRecord) {
    const auto digits = lumtest::digits();
    const LumCRCOptPoly foreign = tableFor(0x1ABCDE1);
    GuardedBuffer unreadable(0, GuardedBuffer::Guard::AfterEnd);
    for (const uint64_t poly : kBuiltIns) {
        const uint32_t expected = model(digits, digits.size(), poly, 0x5A5A5A5A);
        // The cast gives the null entry the same type as the others; a bare nullptr would keep the
        // list's element type from being deduced. The last pointer leads to a guard page, so
        // reading the record would crash the test.
        for (const LumCRCOptPoly* table : {static_cast<const LumCRCOptPoly*>(nullptr), &foreign,
                                           reinterpret_cast<const LumCRCOptPoly*>(unreadable.data())}) {
            const Result r = crcCall(digits, poly, table, 0x5A5A5A5A);
            EXPECT_EQ(r.status, lumStatusOk) << std::hex << poly;
            EXPECT_EQ(r.crc, expected) << std::hex << poly;
        }
    }
}

TEST(GenericCrcChecks, CallersRecordIsCheckedByItsPolynomialOnly) {
    const auto data = lumtest::randomBytes(1000, 61);
    const uint64_t poly = 0x1ABCDE1;
    // A private copy, not the cached one, because the test damages it below and other tests share
    // the cache.
    LumCRCOptPoly table = tableFor(poly);
    // The padding is never read (the 2048-bit pair is: the 512-bit walk's stride).
    table.reserved = 0xFFFFFFFF;
    for (const size_t len : {5, 20, 200, 1000}) {
        const Result r = crcCall(data.data(), len, poly, &table, 7);
        EXPECT_EQ(r.status, lumStatusOk);
        EXPECT_EQ(r.crc, model(data, len, poly, 7)) << "len " << len;
    }
    // The constants are trusted as they are: a damaged record still computes.
    table.mu ^= 1;
    table.powMod[3] ^= 0x100;
    // Checks the status alone: with altered constants the CRC has no defined value to compare
    // with. The poly field is intact, so the record is still accepted.
    EXPECT_EQ(crcCall(data, poly, &table, 7).status, lumStatusOk);
}

TEST(GenericCrcChecks, NeverAsksTheFeatureQuery) {
    const auto data = lumtest::randomBytes(1000, 71);
    lumtest::ScopedFeatureAnswer probe(lumtest::FeatureAnswer::FromCore);
    // Covers a general built-in, the 0x18BB7 polynomial and a caller's polynomial. Any record that
    // crcEveryWay has to generate here is made under the same probe.
    for (const uint64_t poly : std::initializer_list<uint64_t>{0x104C11DB7, kT10Dif, 0x1ABCDE1}) {
        for (const size_t len : {1, 100, 1000}) crcEveryWay(data.data(), len, poly, 0);
    }
    // The count is read while the probe is still in scope.
    EXPECT_EQ(lumtest::featureCalls(), 0u);
}

// ---- lumsCRC_8u: reads stay inside the message ----

TEST(GenericCrcBounds, EveryKernelReadsOnlyTheMessage) {
    std::vector<size_t> lengths;
    for (size_t len = 1; len <= 300; ++len) lengths.push_back(len);
    for (const size_t len : {4095, 4096, 4097}) lengths.push_back(len);
    const auto data = lumtest::randomBytes(4097, 81);
    // A built-in record of each built-in width, the 0x18BB7 kernel, callers' records and no record.
    for (const uint64_t poly :
         std::initializer_list<uint64_t>{0x11021, 0x1864CFB, 0x104C11DB7, kT10Dif, 0x1D5, 0x1F4ACFB13}) {
        // The message lies directly against the guard at its end or at its start. The second
        // placement catches a kernel that handles a short tail by loading bytes from before the
        // message.
        for (const auto guard : {GuardedBuffer::Guard::AfterEnd, GuardedBuffer::Guard::BeforeStart}) {
            for (const size_t len : lengths) {
                GuardedBuffer buffer(std::vector<uint8_t>(data.begin(), data.begin() + static_cast<ptrdiff_t>(len)),
                                     guard);
                // The model reads the plain copy in data, so it is the library's reads that are
                // tested against the guard. A stray read shows up as a fault and not as a failed
                // comparison.
                ASSERT_EQ(crcEveryWay(buffer.data(), len, poly, 0xC0FFEE), model(data, len, poly, 0xC0FFEE))
                    << std::hex << poly << std::dec << " len " << len;
            }
        }
    }
}

// The longest message a call can pass: offsets past 2^31 bytes stay exact. The
// buffer is untouched zero pages but for its last 16 bytes.
TEST(GenericCrcBounds, LongestMessage) {
    const size_t len = INT32_MAX;
    GuardedBuffer buffer(len, GuardedBuffer::Guard::AfterEnd);
    const auto tail = lumtest::randomBytes(16, 91);
    std::memcpy(buffer.data() + len - 16, tail.data(), tail.size());
    for (const uint64_t poly : std::initializer_list<uint64_t>{0x104C11DB7, kT10Dif}) {
        // Cut to the width because it also serves as the starting register of the zero run below;
        // for 0x18BB7 it becomes 0xF00D.
        const uint32_t init = 0x8000F00D & allOnes(poly);
        // Replaces a bit-by-bit model of the whole message: the register is first carried over the
        // zero bytes, then the model runs over the 16-byte tail. The count is 8 * 2147483631 =
        // 17179869048 bits, which needs a 64-bit size_t.
        const uint32_t afterZeros = lumtest::registerAfterZeros(init, 8 * (len - 16), poly);
        // A single call without a record, instead of crcEveryWay, keeps this to one pass over 2
        // GiB for each polynomial. Both must be built-ins, or the status would be the warning.
        const Result r = crcCall(buffer.data(), len, poly, nullptr, init);
        EXPECT_EQ(r.status, lumStatusOk);
        EXPECT_EQ(r.crc, lumtest::modelCrc(tail, poly, afterZeros)) << std::hex << poly;
    }
}

}  // namespace
