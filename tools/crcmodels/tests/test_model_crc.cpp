// model_crc.h's layer: its catalogue's published values and lookups, ModelCrc and the
// combination against the bitwise model, for every model of its widths and odd parameter sets.
#include <gtest/gtest.h>

#include <set>

#include "bitwise_model.h"
#include "crc_models.h"

namespace lumcrcmodels {
namespace {

using testing::bitwiseCrc;
using testing::randomBytes;

TEST(Catalogue, EveryModelGivesItsCheckValueAndResidue) {
    const std::string digits = "123456789";
    for (const CrcModel& model : catalogue()) {
        ModelCrc crc(model);
        crc.update(reinterpret_cast<const uint8_t*>(digits.data()), digits.size());
        EXPECT_EQ(crc.value(), model.check) << model.name;
        // The codeword: the message and its CRC, sent in the order of the register's shifts.
        std::vector<uint8_t> codeword(digits.begin(), digits.end());
        for (uint32_t k = 0; k < model.width / 8; ++k) {
            // With refout the low byte goes first: the 32-bit check 0xCBF43926 is sent as 26 39 F4
            // CB, by shifts 0, 8, 16 and 24. Without it the high byte leads, so a 16-bit CRC uses
            // shifts 8 and 0.
            const uint32_t shift = model.refout ? 8 * k : model.width - 8 - 8 * k;
            codeword.push_back(static_cast<uint8_t>(model.check >> shift));
        }
        ModelCrc overCodeword(model);
        overCodeword.update(codeword.data(), codeword.size());
        // value() ends with the XOR by xorout; a second XOR undoes it and leaves the register
        // after refout, the form the residue is given in.
        EXPECT_EQ(overCodeword.value() ^ model.xorout, model.residue) << model.name;
    }
}

TEST(Catalogue, HasBothBitOrdersAndNoNameTwice) {
    // Names and aliases go into the same set, so none may stand for two models.
    std::set<std::string> names;
    size_t reflected = 0;
    for (const CrcModel& model : catalogue()) {
        reflected += model.refin ? 1 : 0;
        for (const std::string& name : model.aliases) EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(names.insert(model.name).second) << model.name;
    }
    // Exact counts for the widths 8, 16, 24 and 32; they have to move with the catalogue when it
    // gains or loses a model of these widths.
    EXPECT_EQ(catalogue().size(), 72u);
    EXPECT_EQ(reflected, 26u);
}

TEST(FindModel, ByNameOrAliasInAnyCase) {
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {{"CRC-32/ISO-HDLC", "CRC-32/ISO-HDLC"}, {"crc-32", "CRC-32/ISO-HDLC"}, {"pkzip", "CRC-32/ISO-HDLC"},
                 {"CRC-16/CCITT-FALSE", "CRC-16/IBM-3740"}, {"crc-32/posix", "CRC-32/CKSUM"},
                 {"Modbus", "CRC-16/MODBUS"}, {"crc-32c", "CRC-32/ISCSI"}};
    for (const auto& c : cases) {
        const CrcModel* model = findModel(c.asked);
        ASSERT_NE(model, nullptr) << c.asked;
        EXPECT_EQ(model->name, c.found);
    }
    // Only whole names match: a prefix, a trailing space or the empty string finds nothing.
    for (const char* unknown : {"", "CRC-32/ISO", "CRC-32/ISO-HDLC ", "crc24a"}) EXPECT_EQ(findModel(unknown), nullptr);
}


// Parameter sets beside the catalogue's: polynomials that are not built in,
// refin without refout and the other way round, every width.
std::vector<CrcModel> modelsUnderTest() {
    // A copy, so the additions below do not reach the shared catalogue.
    std::vector<CrcModel> models = catalogue();
    // The last two fields, check and residue, stay 0 in these sets: the tests that use this list
    // take their expected values from elsewhere.
    models.push_back({"odd-8", {}, 8, 0x1A5, 0x3C, true, false, 0x81, 0, 0});
    models.push_back({"odd-16", {}, 16, 0x1A001, 0x1234, false, true, 0xFFFF, 0, 0});
    models.push_back({"odd-24", {}, 24, 0x1FFFFFF, 0xABCDEF, true, true, 0x123456, 0, 0});
    models.push_back({"odd-32", {}, 32, 0x1F0000001, 0xDEADBEEF, true, false, 0, 0, 0});
    return models;
}

TEST(ModelCrc, MatchesTheBitwiseModelWhateverThePieces) {
    const std::vector<uint8_t> data = randomBytes(70000, 3);
    // 16383 to 16385 lie around the 16 KiB piece in which update reverses reflected input; 70000
    // bytes take five such pieces, the last of 4464 bytes.
    const size_t lengths[] = {1, 2, 15, 16, 17, 33, 255, 4096, 16383, 16384, 16385, 70000};
    for (const CrcModel& model : modelsUnderTest()) {
        for (const size_t len : lengths) {
            if (len > 5000 && model.width != 32 && model.width != 8) continue;  // the bitwise model is slow
            const uint32_t expected = bitwiseCrc(model, data.data(), len);
            ModelCrc whole(model);
            whole.update(data.data(), len);
            ASSERT_EQ(whole.value(), expected) << model.name << " len " << len;
            ModelCrc pieces(model);
            // Steps of 1, 4, 13, 40 and so on start the pieces at offsets 0, 1, 5, 18 and 58, so
            // the register is carried over at uneven places. min cuts the last piece to what is
            // left.
            for (size_t done = 0, step = 1; done < len; done += step, step = step * 3 + 1) {
                pieces.update(data.data() + done, std::min(step, len - done));
            }
            ASSERT_EQ(pieces.value(), expected) << model.name << " in pieces, len " << len;
        }
    }
}

TEST(ModelCrc, TheEmptyMessageAndResetGiveTheInitialValueFinished) {
    for (const CrcModel& model : modelsUnderTest()) {
        ModelCrc crc(model);
        EXPECT_EQ(crc.value(), bitwiseCrc(model, nullptr, 0)) << model.name;
        crc.update(reinterpret_cast<const uint8_t*>("x"), 1);
        // With length 0 the loop in update never runs, so the null pointer is not read.
        crc.update(nullptr, 0);
        // The byte fed above has moved the register, so reset has to bring it back to the start
        // value.
        crc.reset();
        EXPECT_EQ(crc.value(), bitwiseCrc(model, nullptr, 0)) << model.name;
    }
}

TEST(CombineRegisters, EqualsOneRegisterOverBothPieces) {
    const std::vector<uint8_t> data = randomBytes(3000, 11);
    for (const CrcModel& model : modelsUnderTest()) {
        // 0 and 3000 leave one piece empty. With B empty the power of x is 1 and B's register is
        // 0, so A's register must come through unchanged.
        for (const size_t split : {size_t{0}, size_t{1}, size_t{7}, size_t{1500}, size_t{2999}, size_t{3000}}) {
            // b starts at 0 because the initial value already travels in a's register; starting
            // both at init would count it twice.
            ModelCrc whole(model), a(model), b(model, 0);
            whole.update(data.data(), data.size());
            a.update(data.data(), split);
            b.update(data.data() + split, data.size() - split);
            const uint32_t joined = combineRegisters(model.poly, a.registerValue(), b.registerValue(), data.size() - split);
            // Registers are compared before refout and xorout, which may be applied only once, to
            // the joined register.
            ASSERT_EQ(joined, whole.registerValue()) << model.name << " split at " << split;
            ASSERT_EQ(finishRegister(model, joined), whole.value()) << model.name;
        }
    }
}

TEST(CombineRegisters, LengthsBeyondMemoryComposeAsPowers) {
    // Moving on by m bytes and then n is moving on by m + n, however large.
    for (const CrcModel& model : modelsUnderTest()) {
        // The sum stays below 2^63, so m + n does not wrap. The power is found by squaring, one
        // round per bit of the length, 63 for the sum, so no data of that size is needed.
        const uint64_t m = 0x123456789ULL, n = (uint64_t{1} << 62) + 12345;
        // With 0 as B's register the final XOR changes nothing, and the result is just the
        // register moved on by the length.
        const uint32_t stepwise = combineRegisters(model.poly, combineRegisters(model.poly, model.init, 0, m), 0, n);
        ASSERT_EQ(stepwise, combineRegisters(model.poly, model.init, 0, m + n)) << model.name;
    }
}

TEST(ModelError, NamesWhatIsWrong) {
    struct Case {
        CrcModel model;
        const char* message;
    };
    // Each set breaks one rule and keeps those checked before it, as modelError reports the first
    // it meets: width, polynomial, init, then xorout. 0x1021 lacks its top term, and 0x307 has a
    // term above it.
    const Case cases[] = {
        {{"w", {}, 12, 0x180F, 0, false, false, 0, 0, 0}, "width 12 is not 8, 16, 24 or 32"},
        {{"p", {}, 16, 0x1021, 0, false, false, 0, 0, 0}, "polynomial 0x1021 is not of width 16"},
        {{"p", {}, 8, 0x307, 0, false, false, 0, 0, 0}, "polynomial 0x307 is not of width 8"},
        {{"i", {}, 16, 0x11021, 0x10000, false, false, 0, 0, 0}, "init 0x10000 does not fit in 16 bits"},
        {{"x", {}, 24, 0x1864CFB, 0, true, true, 0x1000000, 0, 0}, "xorout 0x1000000 does not fit in 24 bits"},
    };
    // find must give 0, so the message has to begin with this text; what follows, such as the hint
    // about the top term, is left open.
    for (const Case& c : cases) EXPECT_EQ(modelError(c.model).find(c.message), 0u) << modelError(c.model);
    for (const CrcModel& model : modelsUnderTest()) EXPECT_EQ(modelError(model), "") << model.name;
}

}  // namespace
}  // namespace lumcrcmodels
