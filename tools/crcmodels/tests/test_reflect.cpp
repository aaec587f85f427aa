// Each bit-reversal path against the byte-by-byte rule, at every length and alignment around its vector widths.
#include <gtest/gtest.h>

#include <ostream>

#include "bitwise_model.h"
#include "crc_models.h"
#include "reflect_paths.h"

namespace lumcrcmodels {

// Failures name the path (found by argument-dependent lookup, so not in the anonymous namespace).
void PrintTo(ReflectPath path, std::ostream* os);
void PrintTo(ReflectPath path, std::ostream* os) { *os << reflectPathName(path); }

namespace {

// The reference the paths are held to: bit i moves to bit 7 - i, one bit at a time, so 0x06
// becomes 0x60.
uint8_t reversedByRule(uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

class ReflectPaths : public ::testing::TestWithParam<ReflectPath> {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so a path this machine lacks is
        // shown as skipped, not failed.
        if (!reflectPathRuns(GetParam())) GTEST_SKIP() << reflectPathName(GetParam()) << " does not run here";
    }
};

TEST_P(ReflectPaths, MatchTheRuleAtEveryLengthAndOffset) {
    const std::vector<uint8_t> source = testing::randomBytes(300, 7);
    // Offsets 0 to 32 shift the source through each position of a 32-byte block. The furthest read
    // ends at byte 200 of the 300, so the source is never overrun.
    for (size_t offset = 0; offset < 33; ++offset) {
        for (size_t n = 0; n + offset <= 200; ++n) {
            std::vector<uint8_t> out(n + 2, 0xEE);  // one guard byte on each side
            reflectBytesWith(GetParam(), source.data() + offset, out.data() + 1, n);
            // With n = 0 the two guards are neighbours, and neither may change.
            ASSERT_EQ(out.front(), 0xEE);
            ASSERT_EQ(out.back(), 0xEE) << "wrote past the end, n=" << n;
            for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[i + 1], reversedByRule(source[offset + i])) << n << ' ' << i;
        }
    }
}

TEST_P(ReflectPaths, EveryByteValueAndInPlace) {
    std::vector<uint8_t> all(256 * 3);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
    // Source and destination are one buffer, so a path that stored over bytes it had yet to load
    // would fail here. The 768 bytes hold each value three times.
    reflectBytesWith(GetParam(), all.data(), all.data(), all.size());
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], reversedByRule(static_cast<uint8_t>(i)));
}

INSTANTIATE_TEST_SUITE_P(Each, ReflectPaths,
                         ::testing::Values(ReflectPath::portable, ReflectPath::ssse3, ReflectPath::avx2,
                                           ReflectPath::gfni),
                         [](const auto& info) { return reflectPathName(info.param); });

TEST(ReflectBits, ReversesTheLowWidthBitsOnly) {
    struct Case {
        uint32_t value, width, reflected;
    };
    // Bits above the width must drop out: 0x1F01 at width 8 keeps only 0x01, which gives 0x80. At
    // width 3, 0x5 is binary 101 and reads the same both ways.
    for (const Case& c : {Case{0x01, 8, 0x80}, Case{0x1F01, 8, 0x80}, Case{0x0001, 16, 0x8000},
                          Case{0x123456, 24, 0x6A2C48}, Case{0x04C11DB7, 32, 0xEDB88320}, Case{0x80000000, 32, 1},
                          Case{0x5, 3, 0x5}, Case{0x1, 1, 0x1}}) {
        EXPECT_EQ(reflectBits(c.value, c.width), c.reflected) << std::hex << c.value << " width " << std::dec << c.width;
    }
}

}  // namespace
}  // namespace lumcrcmodels
