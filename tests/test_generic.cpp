// The generic CRC's record generator through the public interface.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "crc_model.h"
#include "lumee9.h"

namespace {

constexpr uint32_t kSentinel = 0xA5A5A5A5;

unsigned widthOf(uint64_t poly) {
    unsigned n = 0;
    while ((poly >> (n + 1)) != 0) ++n;
    return n;
}

// A record from the generator, its padding holding a sentinel.
LumCRCOptPoly tableFor(uint64_t poly) {
    LumCRCOptPoly table;
    std::memset(&table, 0xA5, sizeof table);
    EXPECT_EQ(lumsGenCRCOptPoly_8u(poly, &table), lumStatusOk) << std::hex << poly;
    return table;
}

// Random polynomials of each width: top bit set, random low bits, with and without x^0.
std::vector<uint64_t> randomPolys(uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<uint64_t> polys;
    for (const unsigned width : {8, 16, 24, 32}) {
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
    std::vector<std::pair<size_t, uint32_t>> powers;  // index, x^e mod P'
};

TEST(GenCRCOptPoly, FillsThePublishedRecords) {
    const uint32_t crc32[19] = {0x490D678D, 0xF200AA66, 0x17D3315D, 0xCD8C54B5, 0xAB40B71E, 0xC053585D, 0x766F1B78,
                                0xD3504EC7, 0x57A84455, 0x5395A0EA, 0x54F2D5C7, 0x34E45A63, 0x8762C1F6, 0x6AC7E7D7,
                                0xFCD922AF, 0x022FFCA5, 0x9D9EE22F, 0x18516899, 0xA3DC8551};
    const uint32_t gcrc16[19] = {0xAA510000, 0xEB230000, 0x10E20000, 0x45B40000, 0x8DDC0000, 0xB8E00000, 0xBD640000,
                                 0x9FE50000, 0x78B30000, 0x84200000, 0x9C1A0000, 0x15B70000, 0x9E3A0000, 0xF4E70000,
                                 0x43470000, 0xFA0D0000, 0x36FB0000, 0x20930000, 0x3F680000};
    const uint32_t zeros[19] = {};
    auto all = [](const uint32_t(&values)[19]) {
        std::vector<std::pair<size_t, uint32_t>> powers;
        for (size_t i = 0; i < 19; ++i) powers.emplace_back(i, values[i]);
        return powers;
    };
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
    const uint32_t exponents[19] = {64,  96,  160, 224, 288, 352, 416,  480,  544, 608,
                                    672, 736, 800, 864, 928, 992, 1056, 2016, 2080};
    for (const uint64_t poly : randomPolys(11)) {
        const LumCRCOptPoly table = tableFor(poly);
        const unsigned shift = 32 - widthOf(poly);
        for (size_t i = 0; i < 19; ++i) {
            const std::vector<bool> zeros(exponents[i] - shift, false);
            EXPECT_EQ(table.powMod[i], lumtest::modelCrc(zeros, poly, 1) << shift)
                << std::hex << poly << " powMod " << i;
        }
        // mu * P' = x^64 + (a remainder below x^32): with mu of degree 32 the product
        // has degree 64, and its bits 63..32 must be zero.
        const uint64_t aligned = poly << shift;
        uint64_t productLow = 0;
        for (int bit = 0; bit <= 32; ++bit) {
            if ((table.mu >> bit) & 1) productLow ^= aligned << bit;
        }
        EXPECT_EQ(table.mu >> 32, 1u) << std::hex << poly;
        EXPECT_EQ(productLow >> 32, 0u) << std::hex << poly;
    }
}

TEST(GenCRCOptPoly, RejectsOtherWidthsAndNullAndWritesNothing) {
    const uint64_t rejected[] = {0x3FF, 0x7F, 0x10000B, 0x3FFFFFFFF, 0, 1, 0x80, (1ULL << 40) | 0x11021, 1ULL << 63};
    for (const uint64_t poly : rejected) {
        LumCRCOptPoly table;
        std::memset(&table, 0x5A, sizeof table);
        const LumCRCOptPoly before = table;
        EXPECT_EQ(lumsGenCRCOptPoly_8u(poly, &table), lumStatusBadCrcWidth) << std::hex << poly;
        EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0) << std::hex << poly;
        EXPECT_EQ(lumsGenCRCOptPoly_8u(poly, nullptr), lumStatusNullPointer) << std::hex << poly;
    }
    EXPECT_EQ(lumsGenCRCOptPoly_8u(0x107, nullptr), lumStatusNullPointer);
}

}  // namespace
