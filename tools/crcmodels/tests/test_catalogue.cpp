// liblumcrc's catalogue with its aliases, and the nearest names to a misspelt one.
#include <gtest/gtest.h>

#include <set>

#include "crc_models.h"

namespace lumcrcmodels {
namespace {

TEST(CatalogueModels, EveryModelOfLiblumcrcWithTheCommonNamesAmongItsAliases) {
    const std::vector<CatalogueModel>& models = catalogueModels();
    ASSERT_EQ(models.size(), lumcrc_catalogue_size());
    std::set<std::string> names;
    for (const CatalogueModel& model : models) {
        // Names and aliases share one set, so an alias equal to another model's name fails as well
        // as a name listed twice.
        EXPECT_TRUE(names.insert(model.entry.name).second) << model.entry.name;
        for (const std::string& alias : model.aliases) EXPECT_TRUE(names.insert(alias).second) << alias;
    }
    const auto aliasesOf = [&](std::string_view name) {
        for (const CatalogueModel& model : models) {
            if (model.entry.name == name) return model.aliases;
        }
        return std::vector<std::string>{};
    };
    // back() is enough because the common names come after the catalogue's own aliases.
    EXPECT_EQ(aliasesOf("CRC-32/ISO-HDLC").back(), "crc32b");
    EXPECT_EQ(aliasesOf("CRC-32/ISCSI").back(), "crc32c");
    EXPECT_EQ(aliasesOf("CRC-6/NR"), std::vector<std::string>{"GCRC6"});
    EXPECT_EQ(aliasesOf("CRC-82/DARC"), std::vector<std::string>{});
}

TEST(ClosestNames, NearestFirst) {
    // One letter replaced, distance 1.
    EXPECT_EQ(closestNames("CRC-32/ISO-HDLX", 1), std::vector<std::string>{"CRC-32/ISO-HDLC"});
    // Two swapped letters count as two edits, since editDistance has no step for a swap; the
    // difference in case costs nothing.
    EXPECT_EQ(closestNames("crc-16/modbsu", 1), std::vector<std::string>{"CRC-16/MODBUS"});
    EXPECT_EQ(closestNames("CRC-16/XMODEM", 3).front(), "CRC-16/XMODEM");
    // There is no cut-off by distance: a name close to nothing still gets as many suggestions as
    // asked for.
    EXPECT_EQ(closestNames("x", 4).size(), 4u);
    // Every width, not only those the extension's own models compute.
    EXPECT_EQ(closestNames("crc-64/xy", 1), std::vector<std::string>{"CRC-64/XZ"});
    // Aliases are ranked under their own spelling, so the alias itself comes back and not its
    // model's name.
    EXPECT_EQ(closestNames("GCRC11", 1), std::vector<std::string>{"GCRC11"});
    EXPECT_EQ(closestNames("CRC-82/DARK", 1), std::vector<std::string>{"CRC-82/DARC"});
}

}  // namespace
}  // namespace lumcrcmodels
