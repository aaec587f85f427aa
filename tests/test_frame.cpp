// The version record and the frame's promises that hold for every export.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lumee9.h"

namespace {

// Reads the version record through lumeGetLibVersion and compares its fields with fixed values,
// then checks that repeated calls return one address and that both text fields can be rebuilt from
// the numbers and the target code.
TEST(VersionRecord, HoldsThisBuildsValues) {
    const LumLibraryVersion* version = lumeGetLibVersion();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->versionMajor, 2022);
    EXPECT_EQ(version->versionMinor, 1);
    EXPECT_EQ(version->versionPatch, 0);
    EXPECT_EQ(version->revision, 0xC8D62893u);
    // Four bytes are compared, so the two bytes after "e9" must both be zero, which a string
    // comparison would not show.
    EXPECT_EQ(0, std::memcmp(version->targetCode, "e9\0\0", 4));
    EXPECT_STREQ(version->libraryName, "lumE AVX (e9)");
    EXPECT_STREQ(version->versionText, "2022.1.0 (r0xc8d62893)");
    EXPECT_STREQ(version->buildDateText, "Jan 30 2025");
}

TEST(VersionRecord, SamePointerOnEveryCall) { EXPECT_EQ(lumeGetLibVersion(), lumeGetLibVersion()); }

TEST(VersionRecord, TextAgreesWithTheNumbers) {
    const LumLibraryVersion* v = lumeGetLibVersion();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%d.%d.%d (r0x%x)", v->versionMajor, v->versionMinor, v->versionPatch,
                  v->revision);
    EXPECT_STREQ(v->versionText, expected);
    EXPECT_EQ(std::string(v->libraryName), std::string("lumE AVX (") + v->targetCode + ")");
}

}  // namespace
