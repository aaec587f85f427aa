// The folding operations and the GF(2) rules on their own, where a fault
// shows more directly than through a whole CRC.
#include <gtest/gtest.h>

#include <vector>

#include "crc_model.h"
#include "crc_std/fold_core.h"
#include "crc_std/fold_walk.h"
#include "crc_std/std_crc.h"
#include "gf2/gf2.h"

namespace {

using lum::FoldKeys;
using lum::StdCrc;
using lum::simd::Vec128;

// GF(2) rules on small cases worked by hand.
static_assert(lum::gf2::degree(0) == -1 && lum::gf2::degree(1) == 0 && lum::gf2::degree(0x11023) == 16);
static_assert(lum::gf2::xPowMod(3, 0x7) == 0x1);   // x^3 = x * (x^2 + x + 1) + 1  mod x^2+x+1
static_assert(lum::gf2::xPowMod(2, 0xB) == 0x4);   // below the degree: x^2 itself
static_assert(lum::gf2::xPowMod(3, 0xB) == 0x3);   // x^3 = x + 1  mod x^3+x+1
static_assert(lum::gf2::xPowQuotient(4, 0xB) == 0x2);  // x^4 = x * (x^3+x+1) + x^2+x
static_assert(lum::gf2::clmul64(0x3, 0x3) == 0x5);     // (x+1)^2 = x^2+1

// floor(x^64 / P') * P' + (x^64 mod P') = x^64, checked by carry-less arithmetic in two halves.
TEST(Gf2, BarrettMuIsTheQuotientOfX64) {
    for (const uint64_t poly : {0x11023ULL, 0x1864CFBULL, 0x1800063ULL, 0x1B2B117ULL, 0x104C11DB7ULL, 0x107ULL}) {
        const uint64_t aligned = lum::gf2::alignedPoly(poly);
        const uint64_t mu = lum::gf2::barrettMu(aligned);
        EXPECT_EQ(mu >> 32, 1u);
        // mu * P' has degree 64; compare its low 64 bits with x^64 mod P' (x^64's low bits are 0).
        uint64_t low = 0;
        for (int i = 0; i < 33; ++i) {
            if ((mu >> i) & 1) low ^= aligned << i;
        }
        EXPECT_EQ(low, lum::gf2::xPowMod(64, aligned)) << std::hex << poly;
    }
}

struct Row {
    const StdCrc* crc;
    lumtest::FixedCrc model;
};
const Row kRows[] = {{&lum::kCrc16, lumtest::kCrc16},
                     {&lum::kCrc24a, lumtest::kCrc24a},
                     {&lum::kCrc24b, lumtest::kCrc24b},
                     {&lum::kCrc24c, lumtest::kCrc24c}};

class FoldCore : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        if (!__builtin_cpu_supports("pclmul") || !__builtin_cpu_supports("avx")) GTEST_SKIP() << "no PCLMULQDQ";
    }
    uint32_t model(const std::vector<uint8_t>& bytes) const { return lumtest::modelCrc(bytes, GetParam().model.poly); }
    FoldKeys keys() const { return FoldKeys(*GetParam().crc); }
};

TEST_P(FoldCore, ZeroReducesToZero) { EXPECT_EQ(lum::finalReduce(_mm_setzero_si128(), keys()), 0u); }

TEST_P(FoldCore, OneBlockReducesToItsCrc) {
    for (const auto& block : {std::vector<uint8_t>(16, 0xFF), lumtest::countingBytes(16), lumtest::randomBytes(16, 1)}) {
        EXPECT_EQ(lum::finalReduce(lum::simd::loadBigEndian(block.data()), keys()), model(block));
    }
}

TEST_P(FoldCore, FoldStepAppendsABlock) {
    const auto message = lumtest::randomBytes(48, 2);
    Vec128 acc = lum::simd::loadBigEndian(message.data());
    acc = lum::foldStep(acc, lum::simd::loadBigEndian(message.data() + 16), keys());
    EXPECT_EQ(lum::finalReduce(acc, keys()), model({message.begin(), message.begin() + 32}));
    acc = lum::foldStep(acc, lum::simd::loadBigEndian(message.data() + 32), keys());
    EXPECT_EQ(lum::finalReduce(acc, keys()), model(message));
}

TEST_P(FoldCore, PartialFoldAppendsTheLastBytes) {
    const auto message = lumtest::randomBytes(31, 3);
    const Vec128 first = lum::simd::loadBigEndian(message.data());
    for (uint32_t r = 1; r <= 15; ++r) {
        const Vec128 last16 = lum::simd::loadBigEndian(message.data() + r);
        const Vec128 folded = lum::partialFold(first, last16, r, keys());
        EXPECT_EQ(lum::finalReduce(folded, keys()), model({message.begin(), message.begin() + 16 + r})) << "r " << r;
    }
}

// Moving a value on by m blocks is appending 16m zero bytes, m = 0 included.
TEST_P(FoldCore, AdvanceByBlocksAppendsZeroBlocks) {
    auto message = lumtest::randomBytes(16, 4);
    const Vec128 value = lum::simd::loadBigEndian(message.data());
    for (size_t m = 0; m <= lum::kFoldLanes; ++m) {
        const Vec128 moved = lum::advanceBlocks(value, lum::advanceKey(keys(), m));
        EXPECT_EQ(lum::finalReduce(moved, keys()), model(message)) << m << " blocks";
        message.insert(message.end(), 16, 0);
    }
}

// The lanes, each moved on to the last block and added up, give the CRC of
// every block: from one block per lane to several passes and a partial one.
TEST_P(FoldCore, LanesCombineToTheCrcOfAllBlocks) {
    const auto message = lumtest::randomBytes(16 * 5 * lum::kFoldLanes, 5);
    for (size_t blocks = lum::kFoldLanes; blocks <= 5 * lum::kFoldLanes; ++blocks) {
        const Vec128 first = lum::simd::loadBigEndian(message.data());
        const Vec128 acc = lum::foldLanes(message.data(), first, 16 * blocks, keys());
        const std::vector<uint8_t> folded(message.begin(), message.begin() + static_cast<ptrdiff_t>(16 * blocks));
        EXPECT_EQ(lum::finalReduce(acc, keys()), model(folded)) << blocks << " blocks";
    }
}

INSTANTIATE_TEST_SUITE_P(FixedCrcs, FoldCore, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.model.name); });

}  // namespace
