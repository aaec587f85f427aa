// The compiled-in catalogue: its published check values and residues, and lookups by name.
#include <gtest/gtest.h>

#include <set>

#include "crc_models.h"

namespace lumcrcmodels {
namespace {

TEST(Catalogue, EveryModelGivesItsCheckValueAndResidue) {
    const std::string digits = "123456789";
    for (const CrcModel& model : catalogue()) {
        ModelCrc crc(model);
        crc.update(reinterpret_cast<const uint8_t*>(digits.data()), digits.size());
        EXPECT_EQ(crc.value(), model.check) << model.name;
        // The codeword: the message and its CRC, sent in the order of the register's shifts.
        std::vector<uint8_t> codeword(digits.begin(), digits.end());
        for (uint32_t k = 0; k < model.width / 8; ++k) {
            const uint32_t shift = model.refout ? 8 * k : model.width - 8 - 8 * k;
            codeword.push_back(static_cast<uint8_t>(model.check >> shift));
        }
        ModelCrc overCodeword(model);
        overCodeword.update(codeword.data(), codeword.size());
        EXPECT_EQ(overCodeword.value() ^ model.xorout, model.residue) << model.name;
    }
}

TEST(Catalogue, HasBothBitOrdersAndNoNameTwice) {
    std::set<std::string> names;
    size_t reflected = 0;
    for (const CrcModel& model : catalogue()) {
        reflected += model.refin ? 1 : 0;
        for (const std::string& name : model.aliases) EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(names.insert(model.name).second) << model.name;
    }
    EXPECT_EQ(catalogue().size(), 72u);
    EXPECT_EQ(reflected, 26u);
}

TEST(CatalogueModels, EveryModelOfLiblumcrcWithTheCommonNamesAmongItsAliases) {
    const std::vector<CatalogueModel>& models = catalogueModels();
    ASSERT_EQ(models.size(), lumcrc_catalogue_size());
    std::set<std::string> names;
    for (const CatalogueModel& model : models) {
        EXPECT_TRUE(names.insert(model.entry.name).second) << model.entry.name;
        for (const std::string& alias : model.aliases) EXPECT_TRUE(names.insert(alias).second) << alias;
    }
    const auto aliasesOf = [&](std::string_view name) {
        for (const CatalogueModel& model : models) {
            if (model.entry.name == name) return model.aliases;
        }
        return std::vector<std::string>{};
    };
    EXPECT_EQ(aliasesOf("CRC-32/ISO-HDLC").back(), "crc32b");
    EXPECT_EQ(aliasesOf("CRC-32/ISCSI").back(), "crc32c");
    EXPECT_EQ(aliasesOf("CRC-6/NR"), std::vector<std::string>{"GCRC6"});
    EXPECT_EQ(aliasesOf("CRC-82/DARC"), std::vector<std::string>{});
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
    for (const char* unknown : {"", "CRC-32/ISO", "CRC-32/ISO-HDLC ", "crc24a"}) EXPECT_EQ(findModel(unknown), nullptr);
}

TEST(ClosestNames, NearestFirst) {
    EXPECT_EQ(closestNames("CRC-32/ISO-HDLX", 1), std::vector<std::string>{"CRC-32/ISO-HDLC"});
    EXPECT_EQ(closestNames("crc-16/modbsu", 1), std::vector<std::string>{"CRC-16/MODBUS"});
    EXPECT_EQ(closestNames("CRC-16/XMODEM", 3).front(), "CRC-16/XMODEM");
    EXPECT_EQ(closestNames("x", 4).size(), 4u);
    // Every width, not only those the extension's own models compute.
    EXPECT_EQ(closestNames("crc-64/xy", 1), std::vector<std::string>{"CRC-64/XZ"});
    EXPECT_EQ(closestNames("GCRC11", 1), std::vector<std::string>{"GCRC11"});
    EXPECT_EQ(closestNames("CRC-82/DARK", 1), std::vector<std::string>{"CRC-82/DARC"});
}

}  // namespace
}  // namespace lumcrcmodels
