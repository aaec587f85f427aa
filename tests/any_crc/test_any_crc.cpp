// liblumcrc through its C interface, against the bit-serial reference: every
// catalogue model, random parameter sets, bit runs, combining and codewords.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crc_model.h"
#include "lumcrc.h"

namespace {

using lumtest::CrcParameters;
using lumtest::digits;
using lumtest::randomBytes;
using lumtest::referenceCrc;
using lumtest::Wide;

// The high word is widened before the shift: moving a 64-bit value by 64 is undefined.
Wide wideOf(LumCrcValue v) { return (Wide{v.high} << 64) | v.low; }

// EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so fit
// only void functions. After a failure the caller goes on with whatever the call left in the
// zeroed entry.
LumCrcCatalogueEntry entryAt(size_t index) {
    LumCrcCatalogueEntry entry{};
    EXPECT_EQ(lumcrc_catalogue_entry(index, &entry), lumcrcStatusOk);
    return entry;
}

// The lookup's status is checked in here, so calling this and dropping the result is already a
// test that the name exists.
LumCrcModel modelNamed(const char* name) {
    LumCrcModel model{};
    EXPECT_EQ(lumcrc_model_by_name(name, &model), lumcrcStatusOk) << name;
    return model;
}

// The reference gets its parameters from the record under test, so a record filled wrongly would
// mislead both sides alike. The catalogue tests close that gap by comparing poly, check value and
// residue with the entry.
CrcParameters paramsOf(const LumCrcModel& m) {
    return {m.width, wideOf(m.poly), wideOf(m.init), m.refin != 0, m.refout != 0, wideOf(m.xorout)};
}

// Any model's CRC through the wide call, which every width takes.
Wide crcOf(const LumCrcModel& model, const uint8_t* src, size_t len) {
    LumCrcValue crc{};
    EXPECT_EQ(lumcrc_compute_wide(&model, src, len, &crc), lumcrcStatusOk);
    return wideOf(crc);
}
Wide crcOf(const LumCrcModel& model, const std::vector<uint8_t>& bytes) {
    return crcOf(model, bytes.data(), bytes.size());
}

// The message in pieces ending at each of the cuts (ascending), then the rest.
Wide streamedCrc(const LumCrcModel& model, const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts) {
    LumCrcState state{};
    EXPECT_EQ(lumcrc_start(&model, &state), lumcrcStatusOk);
    size_t from = 0;
    // The message size becomes the last end, so the tail needs no code of its own. For 67 bytes
    // cut at {3, 62} the pieces are 3, 59 and 5 bytes long; a cut at 0 or at the size adds an
    // empty update, which must also succeed.
    std::vector<size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (size_t end : ends) {
        // The subtraction is unsigned: a cut below the one before it would wrap to a huge length,
        // hence the ascending order asked of callers.
        EXPECT_EQ(lumcrc_update(&model, &state, bytes.data() + from, end - from), lumcrcStatusOk);
        from = end;
    }
    LumCrcValue crc{};
    EXPECT_EQ(lumcrc_finish_wide(&model, &state, &crc), lumcrcStatusOk);
    // The same state is finished a second time, so this also requires that the wide finish left it
    // usable. Models above 64 bits are kept out because the narrow call refuses them with a
    // bad-width status.
    if (model.width <= 64) {
        uint64_t narrow = 0;
        EXPECT_EQ(lumcrc_finish(&model, &state, &narrow), lumcrcStatusOk);
        EXPECT_EQ(narrow, crc.low);
    }
    return wideOf(crc);
}

std::string lowered(std::string s) {
    // The cast comes first because tolower is undefined for negative values other than EOF, which
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits at commas and nowhere else, with no trimming of spaces. "A,B" gives A and B, an empty
// string gives no names, and a trailing comma adds no empty one, since the loop stops once nothing
// is left.
std::vector<std::string> aliasesOf(const LumCrcCatalogueEntry& entry) {
    std::vector<std::string> names;
    std::string rest = entry.aliases;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        names.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    return names;
}

// The codeword of a narrow model: the message, then its CRC in ceil(width / 8)
// bytes, big-endian when MSB-first and little-endian when reflected.
std::vector<uint8_t> codewordOf(const LumCrcModel& model, std::vector<uint8_t> message) {
    // The cast keeps the low 64 bits only, so the model must be at most 64 bits wide.
    const uint64_t crc = static_cast<uint64_t>(crcOf(model, message));
    const size_t crcBytes = (model.width + 7) / 8;
    for (size_t i = 0; i < crcBytes; ++i) {
        // The CRC sits at the low end of its bytes, with zero bits filling the top when the width
        // is no multiple of 8. A 12-bit CRC 0xABC takes two bytes: 0A BC when refin is clear
        // (shifts 8, then 0), BC 0A when it is set. The choice follows refin alone, whatever
        // refout says.
        const size_t shift = 8 * (model.refin ? i : crcBytes - 1 - i);
        message.push_back(static_cast<uint8_t>(crc >> shift));
    }
    return message;
}

bool isCodeword(const LumCrcModel& model, const std::vector<uint8_t>& bytes) {
    // Starts at a value that is neither answer, so a call that reports success without writing its
    // result fails the range check below.
    int valid = -1;
    EXPECT_EQ(lumcrc_check_codeword(&model, bytes.data(), bytes.size(), &valid), lumcrcStatusOk);
    EXPECT_TRUE(valid == 0 || valid == 1);
    return valid == 1;
}

// lenB is the byte length of the second part alone. The first part's length is not needed, because
// appending B moves A's contribution up by B's length and by nothing else.
uint64_t combined(const LumCrcModel& model, uint64_t crcA, uint64_t crcB, uint64_t lenB) {
    uint64_t crc = 0;
    EXPECT_EQ(lumcrc_combine(&model, crcA, crcB, lenB, &crc), lumcrcStatusOk);
    return crc;
}

// ---- every catalogue model ----

class EveryModel : public ::testing::TestWithParam<size_t> {
protected:
    // Must stay declared ahead of model: members are initialised in declaration order, and model
    // is looked up by this entry's name. GoogleTest builds a new fixture for each test, so no test
    // sees another's changes.
    LumCrcCatalogueEntry entry = entryAt(GetParam());
    LumCrcModel model = modelNamed(entry.name);
    bool wide() const { return entry.width > 64; }
};

// Ties three sources together for each model: the library's result, the reference's result and the
// catalogue's published figures. The other tests lean on this one, since they trust the reference
// without a fixed value to hold it to.
TEST_P(EveryModel, GivesItsCheckValueAndResidue) {
    EXPECT_EQ(crcOf(model, digits()), wideOf(entry.check));
    EXPECT_EQ(referenceCrc(paramsOf(model), digits()), wideOf(entry.check));  // pins the reference
    EXPECT_EQ(wideOf(model.residue), wideOf(entry.residue));
    EXPECT_EQ(lumtest::referenceResidue(paramsOf(model)), wideOf(entry.residue));
    EXPECT_EQ(model.width, entry.width);
    EXPECT_EQ(wideOf(model.poly), wideOf(entry.poly));
    // The calls below carry the CRC and the parameters in single 64-bit words, so wider models end
    // here.
    if (wide()) return;
    uint64_t narrow = 0;
    ASSERT_EQ(lumcrc_compute(&model, digits().data(), 9, &narrow), lumcrcStatusOk);
    EXPECT_EQ(narrow, entry.check.low);
    LumCrcModel byParameters{};
    ASSERT_EQ(lumcrc_model_by_parameters(entry.width, entry.poly.low, entry.init.low, entry.refin, entry.refout,
                                         entry.xorout.low, &byParameters),
              lumcrcStatusOk);
    // Compares the whole record byte for byte, tag and residue included. A model built from its
    // parameters must therefore be indistinguishable from the one found by name, not merely give
    // the same CRCs.
    EXPECT_EQ(std::memcmp(&byParameters, &model, sizeof model), 0);
}

TEST_P(EveryModel, IsFoundByEveryNameInAnyCase) {
    std::vector<std::string> names = aliasesOf(entry);
    names.push_back(entry.name);
    for (const std::string& name : names) {
        // Each name is tried as catalogued and in lower case. Comparing the records below, rather
        // than the status alone, catches an alias that leads to a different model.
        for (const std::string& spelling : {name, lowered(name)}) {
            const LumCrcModel found = modelNamed(spelling.c_str());
            EXPECT_EQ(std::memcmp(&found, &model, sizeof model), 0) << spelling;
        }
    }
}

TEST_P(EveryModel, StreamedSplitAndCombinedAgreeWithOneCall) {
    // The catalogue index is the seed, so each model has its own message and a failure comes back
    // with the same bytes on the next run.
    std::mt19937_64 rng(GetParam());
    const std::vector<uint8_t> message = randomBytes(67, rng);
    const Wide whole = crcOf(model, message);
    ASSERT_EQ(whole, referenceCrc(paramsOf(model), message));
    std::vector<size_t> everyByte;
    // Cuts at 1 to 66 of 67 bytes make 67 updates of one byte each, so the register is carried
    // across every byte boundary in a single stream.
    for (size_t cut = 1; cut < message.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(streamedCrc(model, message, everyByte), whole);
    // Both ends are included: at cut 0 the first part is empty and at 67 the second is. Combining
    // then has to return the other part's CRC unchanged, even for models whose CRC of no bytes is
    // not zero.
    for (size_t cut = 0; cut <= message.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(streamedCrc(model, message, {cut}), whole);
        if (wide()) continue;
        const auto crcA = static_cast<uint64_t>(crcOf(model, message.data(), cut));
        const auto crcB = static_cast<uint64_t>(crcOf(model, message.data() + cut, message.size() - cut));
        ASSERT_EQ(combined(model, crcA, crcB, message.size() - cut), static_cast<uint64_t>(whole));
    }
}

// Lengths that the short paths do not take, in one call and streamed from
// a register that is neither the start nor aligned to any block.
TEST_P(EveryModel, AgreesWithTheReferenceOverLongMessages) {
    // The offset keeps these seeds apart from the plain indices used by the neighbouring tests, as
    // long as the catalogue has no more than 1000 entries.
    std::mt19937_64 rng(GetParam() + 1000);
    for (const size_t len : {size_t{255}, size_t{1000}, size_t{4096 + 77}}) {
        const std::vector<uint8_t> message = randomBytes(len, rng);
        const Wide reference = referenceCrc(paramsOf(model), message);
        ASSERT_EQ(crcOf(model, message), reference) << len << " bytes";
        // For 255 bytes the pieces are 3, 247 and 5: a short start, a long middle entered with a
        // register already in use, and a short end.
        ASSERT_EQ(streamedCrc(model, message, {3, len - 5}), reference) << len << " bytes";
    }
}

TEST_P(EveryModel, ChecksCodewordsAgainstItsResidue) {
    if (wide()) GTEST_SKIP() << "codewords of models of width 1 to 64";
    std::mt19937_64 rng(GetParam());
    // Length 0 leaves a codeword made of the CRC alone, the shortest input the check accepts.
    for (size_t len : {0, 1, 12}) {
        std::vector<uint8_t> codeword = codewordOf(model, randomBytes(len, rng));
        EXPECT_TRUE(isCodeword(model, codeword)) << len;
        // Every bit is flipped in turn, CRC bytes and their zero filling included, so the check
        // may not ignore the unused top bits of a 12-bit CRC's two bytes. Detecting any single
        // flip in the message needs a polynomial with a term besides its top one. Random models
        // may lack that, which is why this loop belongs with the catalogue.
        for (size_t bit = 0; bit < 8 * codeword.size(); ++bit) {
            codeword[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
            ASSERT_FALSE(isCodeword(model, codeword)) << "bit " << bit << " of " << codeword.size() << " bytes";
            // The same XOR undoes the flip, so each round starts from the valid codeword and tests
            // exactly one wrong bit.
            codeword[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so CRC-16/NR
// becomes CRC_16_NR. The results must also be unique: two catalogue names that differ in
// punctuation alone would collide here.
std::string modelName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = entryAt(info.param).name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryModel, ::testing::Range(size_t{0}, lumcrc_catalogue_size()), modelName);

TEST(Catalogue, ListsEveryWidthAndThe38212Crcs) {
    // An exact count, so adding or removing a catalogue entry means changing this number too. It
    // is an ASSERT because the rest of the test walks the catalogue by that size.
    ASSERT_EQ(lumcrc_catalogue_size(), 116u);
    // Indexed by the width itself, so widths up to 128 need 129 slots; slot 0 stays unused.
    std::vector<bool> widths(129);
    for (size_t i = 0; i < lumcrc_catalogue_size(); ++i) widths[entryAt(i).width] = true;
    for (uint32_t w : {3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 21, 24, 30, 31, 32, 40, 64, 82}) {
        EXPECT_TRUE(widths[w]) << w;
    }
    for (const char* name : {"CRC-6/NR", "CRC-11/NR", "CRC-16/NR", "CRC-24/NR-A", "CRC-24/NR-B", "CRC-24/NR-C",
                             "gcrc6", "GCRC24C", "CRC-32C", "CRC-64/NVME"}) {
        modelNamed(name);
    }
}

// ---- any parameter set ----

LumCrcModel randomModel(std::mt19937_64& rng) {
    const auto width = static_cast<uint32_t>(1 + rng() % 64);
    // Width 64 is split off because a 64-bit shift by 64 is undefined. Every drawn value passes
    // through the mask, since the library refuses a poly, init or xorout with bits above the
    // width.
    const uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    LumCrcModel model{};
    // Nothing but the width limits the draw: poly may be even or zero, and refin and refout are
    // chosen independently. Models of these kinds reach the library even if no catalogue entry has
    // them.
    EXPECT_EQ(lumcrc_model_by_parameters(width, rng() & mask, rng() & mask, static_cast<int>(rng() & 1),
                                         static_cast<int>(rng() & 1), rng() & mask, &model),
              lumcrcStatusOk);
    return model;
}

TEST(AnyParameters, EveryWidthAndBitOrderAgreesWithTheReference) {
    std::mt19937_64 rng(27);
    for (int round = 0; round < 400; ++round) {
        const LumCrcModel model = randomModel(rng);
        // 0 to 79 bytes, so the empty message occurs as well.
        const std::vector<uint8_t> message = randomBytes(rng() % 80, rng);
        SCOPED_TRACE(::testing::Message() << "width " << model.width << " refin " << int{model.refin} << " refout "
                                          << int{model.refout} << " length " << message.size());
        const Wide reference = referenceCrc(paramsOf(model), message);
        ASSERT_EQ(crcOf(model, message), reference);
        // An empty message is handled apart because a remainder by zero is undefined. Otherwise
        // the cut lies below the size, so the second part always has at least one byte.
        const size_t cut = message.empty() ? 0 : rng() % message.size();
        ASSERT_EQ(streamedCrc(model, message, {cut}), reference);
        const auto crcA = static_cast<uint64_t>(crcOf(model, message.data(), cut));
        const auto crcB = static_cast<uint64_t>(crcOf(model, message.data() + cut, message.size() - cut));
        ASSERT_EQ(combined(model, crcA, crcB, message.size() - cut), static_cast<uint64_t>(reference));
        // The random models include those with refin and refout unequal, where the CRC is
        // delivered in the opposite bit order to the one its message entered in. The check has to
        // allow for that before it compares residues.
        ASSERT_TRUE(isCodeword(model, codewordOf(model, message)));
    }
}

// Every width in both bit orders and both output orders over a message long
// enough for the walk, one call and streamed from a random cut, and over each
// of its first 0 to 17 bytes, where the register's place in the short
// reduction depends on the width: the widths the catalogue lacks (1, 2, 9,
// 33 to 39, 41 to 63, ...) included.
TEST(AnyParameters, EveryWidthAgreesWithTheReferenceOverLongMessages) {
    std::mt19937_64 rng(4200);
    for (uint32_t width = 1; width <= 64; ++width) {
        const uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
        // Two input orders times two output orders over 64 widths give 256 models, each with
        // parameters and a message of its own.
        for (const int refin : {0, 1}) {
            for (const int refout : {0, 1}) {
                LumCrcModel model{};
                ASSERT_EQ(lumcrc_model_by_parameters(width, rng() & mask, rng() & mask, refin, refout, rng() & mask,
                                                     &model),
                          lumcrcStatusOk);
                // 256 to 4255 bytes, never empty, so the remainder that picks the cut below has a
                // nonzero divisor.
                const std::vector<uint8_t> message = randomBytes(256 + rng() % 4000, rng);
                const size_t cut = rng() % message.size();
                SCOPED_TRACE(::testing::Message() << "width " << width << " refin " << refin << " refout " << refout
                                                  << ", " << message.size() << " bytes cut at " << cut);
                const Wide reference = referenceCrc(paramsOf(model), message);
                ASSERT_EQ(crcOf(model, message), reference);
                ASSERT_EQ(streamedCrc(model, message, {cut}), reference);
                for (size_t len = 0; len <= 17; ++len) {
                    // Copied into a vector of exactly len bytes, so that a kernel reading too far
                    // leaves the vector's contents instead of quietly finding the rest of the
                    // longer message.
                    const std::vector<uint8_t> head(message.begin(), message.begin() + static_cast<ptrdiff_t>(len));
                    ASSERT_EQ(crcOf(model, head), referenceCrc(paramsOf(model), head)) << len << " bytes";
                }
            }
        }
    }
}

// Lengths far beyond any buffer: combining is associative, and agrees with
// a megabyte of zeros computed in full.
TEST(AnyParameters, CombinesAcrossAnyLength) {
    std::mt19937_64 rng(2027);
    const std::vector<uint8_t> zeros(1 << 20);
    for (int round = 0; round < 40; ++round) {
        const LumCrcModel model = randomModel(rng);
        const uint64_t mask = model.width == 64 ? ~uint64_t{0} : (uint64_t{1} << model.width) - 1;
        // Arbitrary values within the width stand for the three CRCs. No messages are needed,
        // because combining sees only the two values and a length.
        const uint64_t a = rng() & mask, b = rng() & mask, c = rng() & mask;
        // Shifting a 64-bit draw down by 0 to 63 spreads the lengths over all magnitudes, from
        // nearly 2^64 down to 0 or 1. Plain draws would almost always be huge and leave short
        // lengths untried.
        const uint64_t lenB = rng() >> (rng() % 64), lenC = rng() >> (rng() % 64);
        SCOPED_TRACE(::testing::Message() << "width " << model.width << " lengths " << lenB << ", " << lenC);
        ASSERT_EQ(combined(model, combined(model, a, b, lenB), c, lenC),
                  combined(model, a, combined(model, b, c, lenC), lenB + lenC));
        // A null source is allowed when the length is 0. The result is the model's CRC of no
        // bytes, which init and xorout can make nonzero; appending it with length 0 must leave a
        // as it was.
        const auto empty = static_cast<uint64_t>(crcOf(model, nullptr, 0));
        ASSERT_EQ(combined(model, a, empty, 0), a);
        const std::vector<uint8_t> head = randomBytes(5, rng);
        std::vector<uint8_t> whole = head;
        whole.insert(whole.end(), zeros.begin(), zeros.end());
        const auto crcHead = static_cast<uint64_t>(crcOf(model, head));
        const auto crcZeros = static_cast<uint64_t>(crcOf(model, zeros));
        // Associativity alone would also hold for a combine that advanced by the wrong power of x
        // per byte, as long as it did so consistently. Comparing with the CRC of the 5 + 2^20
        // bytes computed directly fixes the actual step.
        ASSERT_EQ(combined(model, crcHead, crcZeros, zeros.size()), static_cast<uint64_t>(crcOf(model, whole)));
    }
}

// ---- bit runs ----

uint64_t bitCrc(const LumCrcModel& model, const std::vector<uint8_t>& bytes, size_t bitLen) {
    uint64_t crc = 0;
    // The length is in bits, while the byte calls count bytes. Only models with refin clear and a
    // width up to 64 may come here; others get an error status.
    EXPECT_EQ(lumcrc_compute_bits(&model, bytes.data(), bitLen, &crc), lumcrcStatusOk);
    return crc;
}

TEST(BitRuns, EveryLengthAgreesWithTheReferenceAndReadsNoBitBeyondTheRun) {
    std::mt19937_64 rng(38212);
    std::vector<LumCrcModel> models;
    for (const char* name : {"CRC-6/NR", "CRC-11/NR", "CRC-16/NR", "CRC-24/NR-A", "CRC-24/NR-B", "CRC-24/NR-C",
                             "CRC-3/GSM", "CRC-64/WE", "CRC-12/UMTS"}) {
        models.push_back(modelNamed(name));
    }
    // Nine named models are topped up to 40 with random ones. Draws with refin set are thrown away
    // because the bit call refuses them; refout may still be either value.
    while (models.size() < 40) {
        const LumCrcModel model = randomModel(rng);
        if (!model.refin) models.push_back(model);
    }
    for (const LumCrcModel& model : models) {
        for (size_t bitLen = 0; bitLen <= 140; ++bitLen) {
            SCOPED_TRACE(::testing::Message() << "width " << model.width << ", " << bitLen << " bits");
            // One byte more than the whole bytes of the run, so there is always at least one bit
            // after it: 13 bits get 2 bytes with 3 bits to spare, 16 bits get 3 bytes with 8 to
            // spare.
            std::vector<uint8_t> bytes = randomBytes(bitLen / 8 + 1, rng);
            std::vector<bool> bits = lumtest::bitsOf(bytes);
            // Cuts the reference's input down to the run, so the spare bits reach the library's
            // buffer but never the expected value.
            bits.resize(bitLen);
            const uint64_t crc = bitCrc(model, bytes, bitLen);
            ASSERT_EQ(crc, static_cast<uint64_t>(referenceCrc(paramsOf(model), bits)));
            // For 13 bits the mask is 0xFF >> 5 = 0x07, the last three bits of the second byte;
            // for 16 it is 0xFF, the whole spare byte. All the bits after the run change at once,
            // and the CRC must not.
            bytes.back() ^= static_cast<uint8_t>(0xFF >> (bitLen % 8));  // the bits after the run
            ASSERT_EQ(bitCrc(model, bytes, bitLen), crc);
            if (bitLen % 8 == 0) {
                ASSERT_EQ(crc, static_cast<uint64_t>(crcOf(model, bytes.data(), bitLen / 8)));
            }
        }
    }
}

// ---- bad arguments: the status, and not a byte written ----

struct Outputs {
    // One slot for each kind of result the calls can write, gathered in a single object so that
    // one memory comparison covers them all, including slots a call was never given.
    LumCrcModel model;
    LumCrcState state;
    uint64_t crc;
    LumCrcValue wide;
    int valid;
    LumCrcCatalogueEntry entry;
};

struct Records {
    LumCrcModel msbFirst = modelNamed("CRC-24/NR-A");
    LumCrcModel reflected = modelNamed("CRC-32/ISO-HDLC");
    LumCrcModel wide = modelNamed("CRC-82/DARC");
    // Derived from msbFirst, which must be declared before these three. Each copy spoils one field
    // of a valid record, so the expected status can be due to that field only.
    LumCrcModel untagged = withTag(msbFirst, 0);
    LumCrcModel tooWide = withWidth(msbFirst, 129);
    LumCrcModel noWidth = withWidth(msbFirst, 0);
    // The record arrives by value, so the original keeps its tag; the comma expression changes the
    // copy, then returns it.
    static LumCrcModel withTag(LumCrcModel m, uint32_t tag) { return m.tag = tag, m; }
    static LumCrcModel withWidth(LumCrcModel m, uint32_t width) { return m.width = width, m; }
};

struct BadCall {
    const char* what;
    LumCrcStatus expected;
    // A plain function pointer, so the table's lambdas cannot capture anything: all they use comes
    // from the two arguments or from namespace scope.
    LumCrcStatus (*call)(const Records&, Outputs&);
};

const uint8_t kBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// The rows also settle which error applies at the edges. A null codeword of length 0 is a bad
// length, not a null pointer. A null source with SIZE_MAX bits is still a null pointer, although
// adding 7 to round up to bytes would wrap to a count of 0. Limits are hit by the nearest misfit:
// 1 << 24 for a 24-bit CRC, 2 bytes for a 3-byte one, and 0x107 for a width-8 poly written with
// its top term.
const BadCall kBadCalls[] = {
    {"by name: null name", lumcrcStatusNullPointer, [](const Records&, Outputs& o) { return lumcrc_model_by_name(nullptr, &o.model); }},
    {"by name: null record", lumcrcStatusNullPointer, [](const Records&, Outputs&) { return lumcrc_model_by_name("CRC-32", nullptr); }},
    {"by name: unknown", lumcrcStatusUnknownName, [](const Records&, Outputs& o) { return lumcrc_model_by_name("CRC-32/NOPE", &o.model); }},
    {"by name: a prefix", lumcrcStatusUnknownName, [](const Records&, Outputs& o) { return lumcrc_model_by_name("CRC-32/ISO", &o.model); }},
    {"by name: one more letter", lumcrcStatusUnknownName, [](const Records&, Outputs& o) { return lumcrc_model_by_name("CRC-32/ISO-HDLCX", &o.model); }},
    {"by name: empty", lumcrcStatusUnknownName, [](const Records&, Outputs& o) { return lumcrc_model_by_name("", &o.model); }},
    {"by parameters: null record", lumcrcStatusNullPointer, [](const Records&, Outputs&) { return lumcrc_model_by_parameters(8, 7, 0, 0, 0, 0, nullptr); }},
    {"by parameters: width 0", lumcrcStatusBadWidth, [](const Records&, Outputs& o) { return lumcrc_model_by_parameters(0, 0, 0, 0, 0, 0, &o.model); }},
    {"by parameters: width 65", lumcrcStatusBadWidth, [](const Records&, Outputs& o) { return lumcrc_model_by_parameters(65, 7, 0, 0, 0, 0, &o.model); }},
    {"by parameters: poly above the width", lumcrcStatusBadParameter, [](const Records&, Outputs& o) { return lumcrc_model_by_parameters(8, 0x107, 0, 0, 0, 0, &o.model); }},
    {"by parameters: init above the width", lumcrcStatusBadParameter, [](const Records&, Outputs& o) { return lumcrc_model_by_parameters(5, 0x05, 0x20, 1, 1, 0, &o.model); }},
    {"by parameters: xorout above the width", lumcrcStatusBadParameter, [](const Records&, Outputs& o) { return lumcrc_model_by_parameters(63, 3, 0, 0, 0, ~uint64_t{0}, &o.model); }},
    {"compute: null record", lumcrcStatusNullPointer, [](const Records&, Outputs& o) { return lumcrc_compute(nullptr, kBytes, 8, &o.crc); }},
    {"compute: null source", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_compute(&r.msbFirst, nullptr, 1, &o.crc); }},
    {"compute: null result", lumcrcStatusNullPointer, [](const Records& r, Outputs&) { return lumcrc_compute(&r.msbFirst, kBytes, 8, nullptr); }},
    {"compute: a record not filled", lumcrcStatusBadModel, [](const Records& r, Outputs& o) { return lumcrc_compute(&r.untagged, kBytes, 8, &o.crc); }},
    {"compute: a width of 129", lumcrcStatusBadModel, [](const Records& r, Outputs& o) { return lumcrc_compute(&r.tooWide, kBytes, 8, &o.crc); }},
    {"compute: a width of 0", lumcrcStatusBadModel, [](const Records& r, Outputs& o) { return lumcrc_compute(&r.noWidth, kBytes, 8, &o.crc); }},
    {"compute: a wide model", lumcrcStatusBadWidth, [](const Records& r, Outputs& o) { return lumcrc_compute(&r.wide, kBytes, 8, &o.crc); }},
    {"compute wide: null source", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_compute_wide(&r.wide, nullptr, 8, &o.wide); }},
    {"compute wide: a record not filled", lumcrcStatusBadModel, [](const Records& r, Outputs& o) { return lumcrc_compute_wide(&r.untagged, kBytes, 8, &o.wide); }},
    {"bits: null source", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_compute_bits(&r.msbFirst, nullptr, 3, &o.crc); }},
    {"bits: null source, the longest run", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_compute_bits(&r.msbFirst, nullptr, SIZE_MAX, &o.crc); }},
    {"bits: a reflected model", lumcrcStatusBadBitOrder, [](const Records& r, Outputs& o) { return lumcrc_compute_bits(&r.reflected, kBytes, 3, &o.crc); }},
    {"bits: a wide model", lumcrcStatusBadWidth, [](const Records& r, Outputs& o) { return lumcrc_compute_bits(&r.wide, kBytes, 3, &o.crc); }},
    {"start: null state", lumcrcStatusNullPointer, [](const Records& r, Outputs&) { return lumcrc_start(&r.msbFirst, nullptr); }},
    {"start: a record not filled", lumcrcStatusBadModel, [](const Records& r, Outputs& o) { return lumcrc_start(&r.untagged, &o.state); }},
    {"update: null record", lumcrcStatusNullPointer, [](const Records&, Outputs& o) { return lumcrc_update(nullptr, &o.state, kBytes, 8); }},
    {"update: null source", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_update(&r.msbFirst, &o.state, nullptr, 1); }},
    {"update: a record not filled", lumcrcStatusBadModel, [](const Records& r, Outputs& o) { return lumcrc_update(&r.untagged, &o.state, kBytes, 8); }},
    {"finish: null state", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_finish(&r.msbFirst, nullptr, &o.crc); }},
    {"finish: a wide model", lumcrcStatusBadWidth, [](const Records& r, Outputs& o) { return lumcrc_finish(&r.wide, &o.state, &o.crc); }},
    {"finish wide: null result", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_finish_wide(&r.wide, &o.state, nullptr); }},
    {"combine: null result", lumcrcStatusNullPointer, [](const Records& r, Outputs&) { return lumcrc_combine(&r.msbFirst, 1, 2, 3, nullptr); }},
    {"combine: crcA above the width", lumcrcStatusBadParameter, [](const Records& r, Outputs& o) { return lumcrc_combine(&r.msbFirst, 1 << 24, 2, 3, &o.crc); }},
    {"combine: crcB above the width", lumcrcStatusBadParameter, [](const Records& r, Outputs& o) { return lumcrc_combine(&r.msbFirst, 1, 1 << 24, 3, &o.crc); }},
    {"combine: a wide model", lumcrcStatusBadWidth, [](const Records& r, Outputs& o) { return lumcrc_combine(&r.wide, 1, 2, 3, &o.crc); }},
    {"codeword: null codeword", lumcrcStatusNullPointer, [](const Records& r, Outputs& o) { return lumcrc_check_codeword(&r.msbFirst, nullptr, 8, &o.valid); }},
    {"codeword: null result", lumcrcStatusNullPointer, [](const Records& r, Outputs&) { return lumcrc_check_codeword(&r.msbFirst, kBytes, 8, nullptr); }},
    {"codeword: null and empty", lumcrcStatusBadLength, [](const Records& r, Outputs& o) { return lumcrc_check_codeword(&r.msbFirst, nullptr, 0, &o.valid); }},
    {"codeword: shorter than its CRC", lumcrcStatusBadLength, [](const Records& r, Outputs& o) { return lumcrc_check_codeword(&r.msbFirst, kBytes, 2, &o.valid); }},
    {"codeword: a wide model", lumcrcStatusBadWidth, [](const Records& r, Outputs& o) { return lumcrc_check_codeword(&r.wide, kBytes, 8, &o.valid); }},
    {"catalogue: index at the size", lumcrcStatusBadIndex, [](const Records&, Outputs& o) { return lumcrc_catalogue_entry(lumcrc_catalogue_size(), &o.entry); }},
    {"catalogue: null entry", lumcrcStatusNullPointer, [](const Records&, Outputs&) { return lumcrc_catalogue_entry(0, nullptr); }},
};

class BadArguments : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadArguments, GetTheirStatusAndWriteNothing) {
    const Records records;
    Outputs outputs;
    // A nonzero fill, so that an output merely cleared to zero on failure shows up as a write. It
    // also means that calls given the state receive one that was never started, and still have to
    // return the listed status.
    std::memset(&outputs, 0xA5, sizeof outputs);
    Outputs before;
    std::memcpy(&before, &outputs, sizeof outputs);
    EXPECT_EQ(GetParam().call(records, outputs), GetParam().expected);
    EXPECT_EQ(std::memcmp(&outputs, &before, sizeof outputs), 0) << "an output was written";
}

INSTANTIATE_TEST_SUITE_P(Calls, BadArguments, ::testing::ValuesIn(kBadCalls),
                         [](const ::testing::TestParamInfo<BadCall>& info) {
                             // The description doubles as the test's name, "by name: empty"
                             // becoming by_name__empty. Descriptions must therefore stay distinct
                             // even after their punctuation and spaces are replaced.
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
