// What lumee9.h tells a C user, held against calls: the fixed CRCs'
// polynomials and check values, the built-in polynomials of lumsCRC_8u, and
// each export's statuses in the order the header says they are checked. The
// header is read as text, so that a contract edited there is tested as written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lumee9.h"

namespace {

// Parses the public header into a map from export name to contract text, turns that text into rows
// and status lists, and replays those against the linked library. Table tests look up a row's
// function by its printed name and compare polynomial, check value and byte order with real
// results. Status tests share one template that runs a valid call, then single faults, then pairs,
// and ranks the outcomes by their place in the parsed list. Wording and column layout in the
// header are therefore test input. The two bit and byte export pointers are mutable globals, which
// a test must set before it starts the template.
const uint8_t kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

// The path comes from a macro that the build must define. If the file can't be opened the text is
// empty, no contracts are found, and the count of eleven in the first test fails.
std::string headerText() {
    std::ifstream in(LUM_PUBLIC_HEADER);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each exported function with the comment written just before its declaration
// (the comment of a family serves every declaration that follows it).
std::map<std::string, std::string> contractsByExport() {
    const std::string text = headerText();
    std::map<std::string, std::string> contracts;
    // The return type is skipped because the captured name must start with lower-case lum, which
    // LumStatus does not. Excluding the semicolon keeps a match inside one declaration.
    const std::regex declaration(R"(LUM_API\s[^;]*?\b(lum\w+)\s*\()");
    std::string lastComment;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find("/*", at);
        // Only the text between two comments is searched, so a function name mentioned inside a
        // comment is never taken for a declaration. With no further comment the slice runs to the
        // end of the file.
        const std::string code = text.substr(at, open == std::string::npos ? std::string::npos : open - at);
        for (std::sregex_iterator it(code.begin(), code.end(), declaration), end; it != end; ++it) {
            contracts[(*it)[1].str()] = lastComment;
        }
        if (open == std::string::npos) break;
        const size_t close = text.find("*/", open);
        // This stays in force until the next block comment, whatever that one is about. A block
        // comment put between two declarations of a family would therefore replace the contract
        // for those after it.
        lastComment = text.substr(open + 2, close - open - 2);
        at = close + 2;
    }
    return contracts;
}

// Base 0 lets the prefix decide: "0x18BB7" is read as hexadecimal and "24" as decimal. Text
// without a leading number throws, which fails the test.
uint64_t number(const std::string& text) { return std::stoull(text, nullptr, 0); }

// "Statuses, in the order they are checked:" and the status names below it.
std::vector<std::string> statusList(const std::string& contract) {
    // An absent heading gives an empty list, which the first test reports for any export but the
    // version query.
    std::vector<std::string> names;
    const size_t start = contract.find("Statuses, in the order they are checked:");
    if (start == std::string::npos) return names;
    std::istringstream lines(contract.substr(start));
    std::string line;
    // Drops the heading, so that the loop below starts on the first status row. It stops at the
    // first line that is not a row, so a description wrapped onto a second line would cut the list
    // short.
    std::getline(lines, line);
    // The name needs white space after it, so a status alone at the end of its line is not
    // recognised; each row needs some text behind the name.
    const std::regex row(R"(^\s*\*?\s+(lumStatus\w+)\s)");
    std::smatch m;
    while (std::getline(lines, line) && std::regex_search(line, m, row)) names.push_back(m[1].str());
    return names;
}

// A status newly listed in the header must be added here too: the first test reports an unknown
// name, while the status tests look names up with at(), which throws.
const std::map<std::string, LumStatus> kStatusByName = {
    {"lumStatusOk", lumStatusOk},
    {"lumStatusTableMismatch", lumStatusTableMismatch},
    {"lumStatusBadLength", lumStatusBadLength},
    {"lumStatusNullPointer", lumStatusNullPointer},
    {"lumStatusBadOffset", lumStatusBadOffset},
    {"lumStatusBadCrcWidth", lumStatusBadCrcWidth},
    {"lumStatusNoTableWarning", lumStatusNoTableWarning},
};

// One parsed row. The polynomial keeps its top term, so a 24-bit one needs 25 bits, and dstBytes
// is empty where the row prints no byte column.
struct FixedRow {
    std::string exportName;
    uint32_t width;
    uint64_t poly;
    uint32_t check;
    std::string dstBytes;  // the bit-stream table's destination bytes at offset 0
};

// The rows "lumsCRC24a_8u  CRC24A  24  0x1864CFB  0xCDE703 [03 E7 CD]".
std::vector<FixedRow> fixedRows(const std::string& contract) {
    std::vector<FixedRow> rows;
    // Hexadecimal digits must be upper case. The last group can't cross a line end, so it doesn't
    // run into the next row, but it may pick up trailing spaces.
    const std::regex row(R"((lumsCRC\w+)\s+CRC\w+\s+(\d+)\s+(0x[0-9A-F]+)\s+(0x[0-9A-F]+)[ \t]*([0-9A-F ]*))");
    for (std::sregex_iterator it(contract.begin(), contract.end(), row), end; it != end; ++it) {
        rows.push_back({(*it)[1].str(), static_cast<uint32_t>(number((*it)[2].str())), number((*it)[3].str()),
                        static_cast<uint32_t>(number((*it)[4].str())), (*it)[5].str()});
    }
    return rows;
}

using ByteCrc = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);
using BitCrc = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);
const std::map<std::string, ByteCrc> kByteExports = {
    {"lumsCRC16_8u", lumsCRC16_8u}, {"lumsCRC24a_8u", lumsCRC24a_8u},
    {"lumsCRC24b_8u", lumsCRC24b_8u}, {"lumsCRC24c_8u", lumsCRC24c_8u}};
const std::map<std::string, BitCrc> kBitExports = {
    {"lumsCRC16_1u", lumsCRC16_1u}, {"lumsCRC24a_1u", lumsCRC24a_1u},
    {"lumsCRC24b_1u", lumsCRC24b_1u}, {"lumsCRC24c_1u", lumsCRC24c_1u}};

TEST(HeaderContract, EveryExportWithAStatusListsItsStatuses) {
    const auto contracts = contractsByExport();
    // Four byte-stream and four bit-stream functions, the generic CRC, its table generator and the
    // version query make eleven. A new export changes this number.
    ASSERT_EQ(contracts.size(), 11u) << "the header declares the eleven exports";
    for (const auto& [name, contract] : contracts) {
        // This export returns a pointer to a record, so it has no status list to check.
        if (name == "lumeGetLibVersion") continue;
        const auto statuses = statusList(contract);
        EXPECT_FALSE(statuses.empty()) << name << " lists no statuses";
        for (const std::string& status : statuses) EXPECT_TRUE(kStatusByName.count(status)) << name << ": " << status;
        if (!statuses.empty()) {
            EXPECT_EQ(statuses.back(), "lumStatusOk") << name << " ends with its success";
        }
    }
}

// The polynomial in each row is the CRC's: one byte 0x01 gives its low bits,
// the generic CRC with it gives the same value, and the check value holds.
TEST(HeaderContract, FixedCrcsHaveTheStatedPolynomialsAndCheckValues) {
    const auto contracts = contractsByExport();
    size_t byteRows = 0, bitRows = 0;
    // The contract of one export is enough, because the four declarations of the family share one
    // comment that holds all their rows.
    for (const FixedRow& row : fixedRows(contracts.at("lumsCRC16_8u"))) {
        SCOPED_TRACE(row.exportName);
        ASSERT_TRUE(kByteExports.count(row.exportName));
        const ByteCrc crc = kByteExports.at(row.exportName);
        ++byteRows;
        EXPECT_EQ(row.poly >> row.width, 1u) << "the polynomial's top term is x^width";
        uint32_t value = 0, generic = 0;
        const uint8_t one = 0x01;
        ASSERT_EQ(crc(&one, 1, &value), lumStatusOk);
        // With a zero start value the message 1 gives x^width mod P, which is P without its top
        // term: 0x1864CFB gives 0x864CFB.
        EXPECT_EQ(value, row.poly & ((1u << row.width) - 1));
        ASSERT_EQ(crc(kDigits, 9, &value), lumStatusOk);
        EXPECT_EQ(value, row.check);
        ASSERT_EQ(lumsCRC_8u(kDigits, 9, row.poly, nullptr, 0, &generic), lumStatusOk);
        EXPECT_EQ(generic, row.check);
    }
    for (const FixedRow& row : fixedRows(contracts.at("lumsCRC16_1u"))) {
        SCOPED_TRACE(row.exportName);
        ASSERT_TRUE(kBitExports.count(row.exportName));
        ++bitRows;
        const uint8_t one = 0x01;
        uint8_t dst[5] = {0, 0, 0, 0, 0xA5};
        ASSERT_EQ(kBitExports.at(row.exportName)(&one, 0, dst, 0, 1), lumStatusOk);
        // The result lies least significant byte first. A 16-bit CRC fills two bytes, so the third
        // is taken only for width 24.
        const uint32_t lowBits = static_cast<uint32_t>(dst[0] | dst[1] << 8 | (row.width == 24 ? dst[2] << 16 : 0));
        EXPECT_EQ(lowBits, row.poly & ((1u << row.width) - 1));
        // Filling dst with a non-zero pattern shows two things: the CRC bytes replace what was
        // there, and the byte after them keeps its value.
        std::memset(dst, 0xA5, sizeof dst);
        ASSERT_EQ(kBitExports.at(row.exportName)(kDigits, 0, dst, 0, 72), lumStatusOk);
        std::ostringstream written;
        for (uint32_t i = 0; i < row.width / 8; ++i) {
            // Each half of the byte is printed on its own to keep a leading zero, so 0x03 becomes
            // "03". The shift and the mask yield int, which prints as a number and not as a
            // character.
            written << (i ? " " : "") << std::uppercase << std::hex << (dst[i] >> 4) << (dst[i] & 15);
            EXPECT_EQ(dst[i], (row.check >> (8 * i)) & 0xFF) << "the check value, least significant byte first";
        }
        // Only as many characters as were written are compared, 5 for two bytes and 8 for three,
        // since the parsed column may end in spaces.
        EXPECT_EQ(written.str() + " ", row.dstBytes.substr(0, written.str().size()) + " ");
        EXPECT_EQ(dst[row.width / 8], 0xA5) << "offset 0 touches nothing after the CRC";
    }
    // Without these counts a header whose rows no longer fit the pattern would run neither loop
    // and pass.
    EXPECT_EQ(byteRows, 4u);
    EXPECT_EQ(bitRows, 4u);
}

// "0x18BB7  16  T10-DIF  0xD0DB": every row is built in, so a null table gives
// lumStatusOk and a table for another polynomial is not read.
TEST(HeaderContract, BuiltInPolynomialsNeedNoTable) {
    const std::string contract = contractsByExport().at("lumsCRC_8u");
    // The whole line has to match, with the check value as its last column. The free text between
    // width and check value is skipped, and other lines of the comment are passed over.
    const std::regex row(R"(^\s*\*?\s+(0x[0-9A-F]+)\s+(\d+)\s+.*\s(0x[0-9A-F]+)\s*$)");
    LumCRCOptPoly otherTable;
    // A valid record, but for a polynomial that differs from the rows', so reading it for a
    // built-in one would show up as another status or a wrong CRC.
    ASSERT_EQ(lumsGenCRCOptPoly_8u(0x1ABCDE1, &otherTable), lumStatusOk);
    size_t rows = 0;
    std::istringstream lines(contract);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, m, row)) continue;
        const uint64_t poly = number(m[1].str());
        const uint32_t check = static_cast<uint32_t>(number(m[3].str()));
        SCOPED_TRACE(::testing::Message() << std::hex << poly);
        ++rows;
        EXPECT_EQ(poly >> number(m[2].str()), 1u) << "the stated width";
        uint32_t crc = 0;
        EXPECT_EQ(lumsCRC_8u(kDigits, 9, poly, nullptr, 0, &crc), lumStatusOk);
        EXPECT_EQ(crc, check);
        crc = 0;
        EXPECT_EQ(lumsCRC_8u(kDigits, 9, poly, &otherTable, 0, &crc), lumStatusOk);
        EXPECT_EQ(crc, check);
    }
    EXPECT_EQ(rows, 7u);
    // The note under the table: init 0xFFFFFFFF, result inverted, is CRC-32/BZIP2.
    uint32_t crc = 0;
    ASSERT_EQ(lumsCRC_8u(kDigits, 9, 0x104C11DB7, nullptr, 0xFFFFFFFF, &crc), lumStatusOk);
    // The inversion is done here by the caller; the function returns the plain register.
    EXPECT_EQ(~crc, 0xFC891918u);
}

TEST(HeaderContract, InitBitsAboveTheWidthAreIgnored) {
    struct Case {
        uint64_t poly;
        uint32_t init;
        uint32_t highBits;
    };
    // Built in and not, so that the folding kernels and the bitwise one answer.
    const Case cases[] = {{0x107, 0x5A, 0xFFFFFF00},       {0x11021, 0x1234, 0xFFFF0000},
                          {0x18005, 0xFFFF, 0xABCD0000},   {0x1864CFB, 0xC0FFEE, 0xFF000000},
                          {0x1000005, 0x123456, 0x80000000}};
    for (const Case& c : cases) {
        uint32_t low = 0, high = 0;
        // The status is compared and not required to be lumStatusOk, because a null table for a
        // polynomial that is not built in gives a warning while the CRC is still computed. For
        // 0x107 the second call starts from 0xFFFFFF5A and must match the one from 0x5A.
        const LumStatus status = lumsCRC_8u(kDigits, 9, c.poly, nullptr, c.init, &low);
        EXPECT_EQ(lumsCRC_8u(kDigits, 9, c.poly, nullptr, c.init | c.highBits, &high), status);
        EXPECT_EQ(high, low) << std::hex << c.poly;
    }
}

// A call made bad in one way; the status it gives alone is found by calling.
template <typename Call>
struct Fault {
    const char* what;
    int group;  // faults of one group change the same argument and are not combined
    // A plain function pointer is enough because the lambdas in the tables capture nothing.
    void (*apply)(Call&);
};

// For every fault alone and every pair of faults, the status is the one the
// header lists first, and nothing is written. A fault whose status is
// lumStatusOk (a built-in polynomial) stands for the first success line.
template <typename Call, size_t n>
void expectStatusesInHeaderOrder(const std::string& exportName, const Fault<Call> (&faults)[n]) {
    const std::vector<std::string> listed = statusList(contractsByExport().at(exportName));
    // Returns the first place of a status in the list. That matters when lumStatusOk is listed
    // twice: a built-in polynomial with a null table must rank at the earlier success, ahead of
    // the table statuses.
    auto position = [&](LumStatus status) {
        for (size_t i = 0; i < listed.size(); ++i) {
            if (kStatusByName.at(listed[i]) == status) return static_cast<int>(i);
        }
        return -1;
    };
    // If the untouched call failed, the statuses of the faults would say nothing, so the helper
    // stops here. The return leaves only this function, and a caller's loop goes on to its next
    // export.
    ASSERT_EQ(Call{}.run(), lumStatusOk) << exportName << ": the valid call";
    std::vector<LumStatus> alone;
    for (const Fault<Call>& fault : faults) {
        Call call;
        fault.apply(call);
        alone.push_back(call.run());
        EXPECT_GE(position(alone.back()), 0) << exportName << ", " << fault.what << ": " << alone.back() << " not listed";
        // Negative statuses are errors and must leave the output alone. Success and warnings may
        // write it.
        if (alone.back() < 0) {
            EXPECT_FALSE(call.wrote()) << exportName << ", " << fault.what;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // The second change would overwrite the first, as with "len 0" and "len -1", so the
            // pair would really be a single fault.
            if (faults[i].group == faults[j].group) continue;
            Call call;
            faults[i].apply(call);
            faults[j].apply(call);
            // The smaller index wins. With alone[i] listed at place 2 and alone[j] at place 0, the
            // combined call must return alone[j].
            const LumStatus first = position(alone[i]) <= position(alone[j]) ? alone[i] : alone[j];
            EXPECT_EQ(call.run(), first) << exportName << ": " << faults[i].what << " and " << faults[j].what;
            if (first < 0) {
                EXPECT_FALSE(call.wrote()) << exportName << ": " << faults[i].what << ", " << faults[j].what;
            }
        }
    }
    // Every listed status is met by some fault (or is the success).
    for (const std::string& name : listed) {
        const LumStatus status = kStatusByName.at(name);
        bool met = status == lumStatusOk;
        for (LumStatus s : alone) met = met || s == status;
        EXPECT_TRUE(met) << exportName << " lists " << name << ", which no call here returns";
    }
}

// Made of the same byte that the memset calls use, so it also serves to check a field inside a
// record filled bytewise.
constexpr uint32_t kUntouched = 0xA5A5A5A5;

// The export under test in the loops below; each call starts valid.
ByteCrc gByteCrc = lumsCRC24a_8u;
// A global because the template creates its calls with Call{} and can't hand them an export.
BitCrc gBitCrc = lumsCRC24a_1u;

struct ByteCall {
    const uint8_t* src = kDigits;
    int32_t len = 9;
    uint32_t out = kUntouched;
    // A flag and not a stored pointer, so that wrote() can still inspect the object's own output
    // when null is passed.
    bool nullOut = false;
    LumStatus run() { return gByteCrc(src, len, nullOut ? nullptr : &out); }
    bool wrote() const { return out != kUntouched; }
};
const Fault<ByteCall> kByteFaults[] = {
    {"null src", 0, [](ByteCall& c) { c.src = nullptr; }},
    {"null crcOut", 1, [](ByteCall& c) { c.nullOut = true; }},
    {"len 0", 2, [](ByteCall& c) { c.len = 0; }},
    {"len -1", 2, [](ByteCall& c) { c.len = -1; }},
};

TEST(HeaderContract, ByteStreamStatusesInTheStatedOrder) {
    for (const auto& [name, crc] : kByteExports) {
        gByteCrc = crc;
        expectStatusesInHeaderOrder(name, kByteFaults);
    }
}

struct BitCall {
    const uint8_t* src = kDigits;
    int32_t srcBitOffset = 0;
    uint8_t dst[5] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
    bool nullDst = false;
    int32_t dstBitOffset = 0;
    int32_t bitLen = 72;
    LumStatus run() { return gBitCrc(src, srcBitOffset, nullDst ? nullptr : dst, dstBitOffset, bitLen); }
    bool wrote() const {
        for (uint8_t byte : dst) {
            if (byte != 0xA5) return true;
        }
        return false;
    }
};
// A destination offset of 8 is accepted in BitOffsetsActModulo32, so 9 is the first value past it.
// 41 is 32 + 9 and checks that the limit applies after the reduction.
const Fault<BitCall> kBitFaults[] = {
    {"null src", 0, [](BitCall& c) { c.src = nullptr; }},
    {"null dst", 1, [](BitCall& c) { c.nullDst = true; }},
    {"bitLen 0", 2, [](BitCall& c) { c.bitLen = 0; }},
    {"bitLen -8", 2, [](BitCall& c) { c.bitLen = -8; }},
    {"srcBitOffset -1", 3, [](BitCall& c) { c.srcBitOffset = -1; }},
    {"dstBitOffset -1", 4, [](BitCall& c) { c.dstBitOffset = -1; }},
    {"dstBitOffset 9", 4, [](BitCall& c) { c.dstBitOffset = 9; }},
    {"dstBitOffset 41 (9 mod 32)", 4, [](BitCall& c) { c.dstBitOffset = 41; }},
};

TEST(HeaderContract, BitStreamStatusesInTheStatedOrder) {
    for (const auto& [name, crc] : kBitExports) {
        gBitCrc = crc;
        expectStatusesInHeaderOrder(name, kBitFaults);
    }
}

// "srcBitOffset acts mod 32", "dstBitOffset acts mod 32", "8 places it one byte later".
TEST(HeaderContract, BitOffsetsActModulo32) {
    for (const auto& [name, crc] : kBitExports) {
        SCOPED_TRACE(name);
        uint8_t plain[5] = {}, wrapped[5] = {}, byteLater[5] = {}, aligned[5] = {};
        ASSERT_EQ(crc(kDigits, 3, plain, 4, 72), lumStatusOk);
        // 35 is 32 + 3 and 36 is 32 + 4, so this call must leave the same five bytes as the one
        // before.
        ASSERT_EQ(crc(kDigits, 35, wrapped, 36, 72), lumStatusOk);
        EXPECT_EQ(std::memcmp(plain, wrapped, sizeof plain), 0);
        ASSERT_EQ(crc(kDigits, 0, aligned, 0, 72), lumStatusOk);
        ASSERT_EQ(crc(kDigits, 0, byteLater, 8, 72), lumStatusOk);
        EXPECT_EQ(byteLater[0], 0);
        // Four bytes are compared though a CRC takes at most three, so the byte after the shifted
        // CRC must also still be zero.
        EXPECT_EQ(std::memcmp(byteLater + 1, aligned, 4), 0);
    }
}

LumCRCOptPoly tableFor(uint64_t poly) {
    LumCRCOptPoly table{};
    lumsGenCRCOptPoly_8u(poly, &table);  // the generator's own test is GeneratorStatusesInTheStatedOrder
    return table;
}
// Belongs to the default polynomial of GenericCall, which makes its unmodified call valid. Both
// records are built before main runs and are only read afterwards.
const LumCRCOptPoly kTable = tableFor(0x1ABCDE1);
const LumCRCOptPoly kOtherTable = tableFor(0x1000000AF);

struct GenericCall {
    const uint8_t* src = kDigits;
    int32_t len = 9;
    uint64_t poly = 0x1ABCDE1;
    const LumCRCOptPoly* optPoly = &kTable;
    uint32_t out = kUntouched;
    bool nullOut = false;
    LumStatus run() { return lumsCRC_8u(src, len, poly, optPoly, 0, nullOut ? nullptr : &out); }
    bool wrote() const { return out != kUntouched; }
};
// Group 3 changes the polynomial and group 4 the record. The built-in case keeps the record for
// 0x1ABCDE1 and still has to succeed. The width is the place of the highest set bit: 20 for
// 0x10000B and 33 for 0x3FFFFFFFF.
const Fault<GenericCall> kGenericFaults[] = {
    {"null src", 0, [](GenericCall& c) { c.src = nullptr; }},
    {"null crcOut", 1, [](GenericCall& c) { c.nullOut = true; }},
    {"len 0", 2, [](GenericCall& c) { c.len = 0; }},
    {"a built-in polynomial", 3, [](GenericCall& c) { c.poly = 0x11021; }},
    {"width 20", 3, [](GenericCall& c) { c.poly = 0x10000B; }},
    {"poly 0", 3, [](GenericCall& c) { c.poly = 0; }},
    {"width 33", 3, [](GenericCall& c) { c.poly = 0x3FFFFFFFF; }},
    {"null optPoly", 4, [](GenericCall& c) { c.optPoly = nullptr; }},
    {"a table for another polynomial", 4, [](GenericCall& c) { c.optPoly = &kOtherTable; }},
};

TEST(HeaderContract, GenericStatusesInTheStatedOrder) {
    expectStatusesInHeaderOrder("lumsCRC_8u", kGenericFaults);
}

struct GeneratorCall {
    uint64_t poly = 0x1ABCDE1;
    LumCRCOptPoly table;
    bool nullTable = false;
    // The record is filled bytewise so that wrote() can compare it whole, including the reserved
    // field and any padding.
    GeneratorCall() { std::memset(&table, 0xA5, sizeof table); }
    LumStatus run() { return lumsGenCRCOptPoly_8u(poly, nullTable ? nullptr : &table); }
    bool wrote() const {
        LumCRCOptPoly untouched;
        std::memset(&untouched, 0xA5, sizeof untouched);
        return std::memcmp(&table, &untouched, sizeof table) != 0;
    }
};
const Fault<GeneratorCall> kGeneratorFaults[] = {
    {"null optPoly", 0, [](GeneratorCall& c) { c.nullTable = true; }},
    {"width 9", 1, [](GeneratorCall& c) { c.poly = 0x3FF; }},
    {"poly 0", 1, [](GeneratorCall& c) { c.poly = 0; }},
};

TEST(HeaderContract, GeneratorStatusesInTheStatedOrder) {
    expectStatusesInHeaderOrder("lumsGenCRCOptPoly_8u", kGeneratorFaults);
    // "its reserved field is not written"
    GeneratorCall call;
    ASSERT_EQ(call.run(), lumStatusOk);
    // Checked after a successful call, where the rest of the record has been filled in; the
    // pattern set by the constructor must survive.
    EXPECT_EQ(call.table.reserved, kUntouched);
}

TEST(HeaderContract, VersionRecordIsOneConstantPointer) {
    const LumLibraryVersion* first = lumeGetLibVersion();
    ASSERT_NE(first, nullptr);
    // Compares addresses, not contents: a caller may keep the pointer from one call and find the
    // same one in the next.
    EXPECT_EQ(lumeGetLibVersion(), first);
}

}  // namespace
