// The folding engine on its own, where a fault shows more directly than
// through a whole CRC: the GF(2) rules, the 128-bit operations, the keys of
// every source, and the walk's lane algebra at every width through a
// software model of the vector type, beside the hardware walks this machine has.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "crc_model.h"
#include "feature_probe.h"
#include "fold/fold.h"
#include "fold/fold_engine.h"
#include "fold/fold_keys.h"
#include "gf2/gf2.h"
#include "guarded_buffer.h"
#include "soft_vector.h"

namespace {

using lum::fold::Block;
using lum::fold::CompiledKeys;
using lum::fold::RecordKeys;
using Bytes = std::vector<uint8_t>;
using lum::fold::FoldWidth;
using lumtest::GuardedBuffer;

// GF(2) rules on small cases worked by hand.
static_assert(lum::gf2::degree(0) == -1 && lum::gf2::degree(1) == 0 && lum::gf2::degree(0x11023) == 16);
static_assert(lum::gf2::xPowMod(3, 0x7) == 0x1);       // x^3 = x * (x^2 + x + 1) + 1  mod x^2+x+1
static_assert(lum::gf2::xPowMod(2, 0xB) == 0x4);       // below the degree: x^2 itself
static_assert(lum::gf2::xPowMod(3, 0xB) == 0x3);       // x^3 = x + 1  mod x^3+x+1
static_assert(lum::gf2::xPowQuotient(4, 0xB) == 0x2);  // x^4 = x * (x^3+x+1) + x^2+x
static_assert(lum::gf2::clmul64(0x3, 0x3) == 0x5);     // (x+1)^2 = x^2+1
static_assert(lum::gf2::x128QuotientOfDegree64(1) == 1);  // x^128 = (x^64 + 1)(x^64 + 1) + 1

// A wide key table against published values: ISA-L's folding and Barrett
// constants for the reflected CRC-64 of ECMA-182 (CRC-64/XZ) are the reversed
// x^127, x^191, x^1023 and x^1087 modulo P, mu and P. MSB-first, with P of
// degree 32 aligned to 64, word j is x^(64j - 32) mod P times x^32.
template <lum::fold::BitOrder kOrder>
constexpr std::array<uint64_t, lum::fold::kWideKeyWords> wideKeysOf(uint64_t poly, uint32_t width) {
    std::array<uint64_t, lum::fold::kWideKeyWords> words{};
    lum::fold::fillWideKeys(poly, width, kOrder, words.data());
    return words;
}
constexpr auto kXzKeys = wideKeysOf<lum::fold::BitOrder::kLsbFirst>(0x42F0E1EBA9EA3693, 64);
static_assert(kXzKeys[2] == 0xDABE95AFC7875F40 && kXzKeys[3] == 0xE05DD497CA393AE4);
static_assert(kXzKeys[16] == 0xD7D86B2AF73DE740 && kXzKeys[17] == 0x8757D71D4FCC1000);
static_assert(kXzKeys[lum::fold::kWideMuIndex] == 0x9C3E466C172963D5);
static_assert(kXzKeys[lum::fold::kWidePolyIndex] == 0x92D8AF2BAF0E1E85 &&
              kXzKeys[lum::fold::kWidePolyHasOneIndex] == ~0ULL);
constexpr bool msbWordsFollowTheRule() {
    constexpr auto words = wideKeysOf<lum::fold::BitOrder::kMsbFirst>(0x04C11DB7, 32);
    for (uint64_t j = 1; j < lum::fold::kWidePowers; ++j) {
        if (words[j] != lum::gf2::xPowMod(64 * j - 32, 0x104C11DB7) << 32) return false;
    }
    return words[0] == 1 && words[lum::fold::kWideStrideIndex] == lum::gf2::xPowMod(2048 - 32, 0x104C11DB7) << 32 &&
           words[lum::fold::kWidePolyIndex] == 0x04C11DB7ULL << 32;
}
static_assert(msbWordsFollowTheRule());

// floor(x^e / P') * P' + (x^e mod P') = x^e for the two Barrett quotients the
// reduction uses, e = 64 (mu) and e = 96 (whose x^64 term the word drops),
// checked by carry-less arithmetic on 128 bits.
TEST(Gf2, BarrettQuotientsOfX64AndX96) {
    __extension__ typedef unsigned __int128 Wide;
    const auto clmul128 = [](Wide a, uint64_t b) {
        Wide product = 0;
        for (int i = 0; i < 64; ++i) {
            if ((b >> i) & 1) product ^= a << i;
        }
        return product;
    };
    for (const uint64_t poly : {0x11023ULL, 0x1864CFBULL, 0x1800063ULL, 0x1B2B117ULL, 0x104C11DB7ULL, 0x107ULL}) {
        const uint64_t aligned = lum::gf2::alignedPoly(poly);
        EXPECT_EQ(lum::gf2::barrettMu(aligned) >> 32, 1u);
        for (const unsigned e : {64u, 96u}) {
            const Wide quotient = Wide{lum::gf2::xPowQuotient(e, aligned)} | Wide{1} << (e - 32);
            EXPECT_EQ(clmul128(quotient, aligned), (Wide{1} << e) ^ lum::gf2::xPowMod(e, aligned))
                << std::hex << poly << " x^" << std::dec << e;
        }
    }
}

// The 16 bytes of a block, most significant first: the message it stands for.
Bytes bytesOf(lumtest::SoftLane lane) {
    Bytes bytes(16);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(lane.high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<uint8_t>(lane.low >> (56 - 8 * i));
    }
    return bytes;
}
lumtest::SoftLane laneOf(Block b) { return {lum::simd::highWord(b), lum::simd::lowWord(b)}; }

// Every kind of source: compiled in, a caller's record for the same
// polynomial, and the wide key tables of liblumcrc in both bit orders; the
// polynomials cover every width.
enum class Kind { kCompiled, kRecord, kWideMsb, kWideLsb };
struct Source {
    const char* name;
    uint64_t poly;
    Kind kind;
};
const Source kSources[] = {
    {"CRC16_compiled", 0x11023, Kind::kCompiled},
    {"CRC16_record", 0x11023, Kind::kRecord},
    {"CRC24A_compiled", 0x1864CFB, Kind::kCompiled},
    {"CRC24C_record", 0x1B2B117, Kind::kRecord},
    {"CRC32_compiled", 0x104C11DB7, Kind::kCompiled},
    {"CRC32_record", 0x104C11DB7, Kind::kRecord},
    {"T10DIF_compiled", 0x18BB7, Kind::kCompiled},
    {"Width8_record", 0x107, Kind::kRecord},
    {"Width32_record", 0x1F4ACFB13, Kind::kRecord},
    {"CRC32_wide_msb", 0x104C11DB7, Kind::kWideMsb},
    {"CRC32_wide_lsb", 0x104C11DB7, Kind::kWideLsb},
    {"Width3_wide_msb", 0xB, Kind::kWideMsb},
    {"Width3_wide_lsb", 0xB, Kind::kWideLsb},
    {"CRC16_wide_lsb", 0x18005, Kind::kWideLsb},
    {"Width31_wide_lsb", 0xC4C11DB7ULL, Kind::kWideLsb},
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

constexpr lum::fold::BitOrder orderOf(const Source& s) {
    return s.kind == Kind::kWideLsb ? lum::fold::BitOrder::kLsbFirst : lum::fold::BitOrder::kMsbFirst;
}
unsigned widthOf(const Source& s) { return lumtest::widthOf(s.poly); }

// What a source's keys are read from: a record, or a wide key table.
struct SourceTables {
    explicit SourceTables(const Source& s) {
        record = lum::fold::makeOptPoly(s.poly);
        const uint64_t poly = s.poly & ((uint64_t{1} << widthOf(s)) - 1);
        lum::fold::fillWideKeys(poly, widthOf(s), orderOf(s), wide);
    }
    LumCRCOptPoly record{};
    uint64_t wide[lum::fold::kWideKeyWords]{};
};

// Calls f(keys) with the keys of a source.
template <typename F>
auto withKeys(const Source& s, const SourceTables& tables, F f) {
    switch (s.kind) {
        case Kind::kRecord:
            return f(RecordKeys{tables.record, static_cast<uint32_t>(32 - lum::gf2::degree(s.poly))});
        case Kind::kWideMsb:
            return f(lum::fold::WideKeys<lum::fold::BitOrder::kMsbFirst>{tables.wide});
        case Kind::kWideLsb:
            return f(lum::fold::WideKeys<lum::fold::BitOrder::kLsbFirst>{tables.wide});
        case Kind::kCompiled:
            break;
    }
    switch (s.poly) {
        case 0x11023:
            return f(CompiledKeys<0x11023>{});
        case 0x1864CFB:
            return f(CompiledKeys<0x1864CFB>{});
        case 0x104C11DB7:
            return f(CompiledKeys<0x104C11DB7>{});
        default:
            return f(CompiledKeys<0x18BB7>{});
    }
}

// A block of the source's bit order from 16 message bytes.
Block loadBlockOf(const Source& s, const uint8_t* p) {
    return orderOf(s) == lum::fold::BitOrder::kLsbFirst ? lum::simd::loadUnaligned(p) : lum::simd::loadBigEndian(p);
}

// The model's CRC of a message in the source's bit order, as the MSB-first
// register of the bits as they enter (a reflected CRC reads it reversed).
uint32_t modelOf(const Source& s, const Bytes& bytes) {
    const auto order =
        orderOf(s) == lum::fold::BitOrder::kLsbFirst ? lumtest::BitOrder::LsbFirst : lumtest::BitOrder::MsbFirst;
    return lumtest::modelCrc(lumtest::bitsOf(bytes.data(), bytes.size(), order), s.poly);
}

// What a kernel or a reduction stores, as modelOf gives it: a wide key
// table's register word holds the CRC at its top (MSB-first) or reversed at
// its bottom (LSB-first).
uint32_t crcOf(const Source& s, uint64_t stored) {
    switch (s.kind) {
        case Kind::kWideMsb:
            return static_cast<uint32_t>(stored >> (64 - widthOf(s)));
        case Kind::kWideLsb:
            return static_cast<uint32_t>(lum::gf2::reflect(stored, widthOf(s)));
        default:
            return static_cast<uint32_t>(stored);
    }
}

// The 16 bytes of a block in the source's bit order: the message it stands for.
Bytes bytesOf(const Source& s, lumtest::SoftLane lane) {
    if (orderOf(s) == lum::fold::BitOrder::kMsbFirst) return bytesOf(lane);
    Bytes bytes(16);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(lane.low >> (8 * i));
        bytes[8 + i] = static_cast<uint8_t>(lane.high >> (8 * i));
    }
    return bytes;
}

// The reduction's first step times x^d: d / 8 zero bytes.
size_t bytesOfXd(const Source& s) { return s.kind == Kind::kWideMsb || s.kind == Kind::kWideLsb ? 8 : 4; }

class FoldEngine : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        if (!lumtest::hardwareHasClmul()) GTEST_SKIP() << "no carry-less multiply here";
    }
    uint32_t model(const Bytes& bytes) const { return modelOf(GetParam(), bytes); }
    Block load(const uint8_t* p) const { return loadBlockOf(GetParam(), p); }
    template <typename F>
    auto withKeys(F f) const {
        return ::withKeys(GetParam(), tables_, f);
    }
    uint32_t reduce(Block b) const {
        return crcOf(GetParam(),
                     withKeys([&](const auto& keys) -> uint64_t { return lum::fold::reduceToCrc(b, keys.reduce()); }));
    }

    SourceTables tables_{GetParam()};
};

TEST_P(FoldEngine, ZeroReducesToZero) { EXPECT_EQ(reduce(lum::simd::makeVec(0, 0)), 0u); }

TEST_P(FoldEngine, OneBlockReducesToItsCrc) {
    for (const auto& block : {Bytes(16, 0xFF), lumtest::countingBytes(16), lumtest::randomBytes(16, 1)}) {
        EXPECT_EQ(reduce(load(block.data())), model(block));
    }
}

TEST_P(FoldEngine, FoldStepAppendsABlock) {
    const auto message = lumtest::randomBytes(48, 2);
    Block acc = load(message.data());
    for (size_t at = 16; at < message.size(); at += 16) {
        acc = withKeys([&](const auto& keys) { return lum::fold::foldStep(acc, load(message.data() + at), keys); });
        EXPECT_EQ(reduce(acc), model({message.begin(), message.begin() + static_cast<ptrdiff_t>(at + 16)}));
    }
}

TEST_P(FoldEngine, PartialFoldAppendsTheLastBytes) {
    const auto message = lumtest::randomBytes(31, 3);
    const Block first = load(message.data());
    for (size_t r = 1; r <= 15; ++r) {
        const Block last16 = load(message.data() + r);
        const Block folded = withKeys([&](const auto& keys) { return lum::fold::partialFold(first, last16, r, keys); });
        EXPECT_EQ(reduce(folded), model({message.begin(), message.begin() + static_cast<ptrdiff_t>(16 + r)}))
            << "r " << r;
    }
}

// The primitives each architecture implements on its own (vec128_x86.h,
// vec128_neon.h) against their definitions in plain integers: a wrong lane or
// byte order shows here by name, not only as a wrong CRC.
TEST(Vec128Primitives, MatchTheirDefinitions) {
    if (!lumtest::hardwareHasClmul()) GTEST_SKIP() << "no carry-less multiply here";
    using namespace lum::simd;
    using lumtest::SoftLane;
    const auto expectLane = [](Block v, SoftLane want, const char* what) {
        EXPECT_EQ(laneOf(v).high, want.high) << what;
        EXPECT_EQ(laneOf(v).low, want.low) << what;
    };
    const uint64_t ah = 0x8123456789ABCDEF, al = 0xF0E1D2C3B4A59687, kh = 0x00000001DB710641, kl = 0xB1E6B0920000FFFF;
    const Block a = makeVec(ah, al);
    const Block k = makeVec(kh, kl);
    expectLane(clmulLoLo(a, k), lumtest::clmul(al, kl), "clmulLoLo");
    expectLane(clmulHiLo(a, k), lumtest::clmul(ah, kl), "clmulHiLo");
    expectLane(clmulLoHi(a, k), lumtest::clmul(al, kh), "clmulLoHi");
    expectLane(clmulHiHi(a, k), lumtest::clmul(ah, kh), "clmulHiHi");
    expectLane(lowHalf(a), {0, al}, "lowHalf");
    expectLane(highHalfDown(a), {0, ah}, "highHalfDown");
    expectLane(lowHalfTimesX32(a), {al >> 32, al << 32}, "lowHalfTimesX32");
    expectLane(halvesUp32(a), {ah << 32, al << 32}, "halvesUp32");
    expectLane(halvesDown32(a), {ah >> 32, al >> 32}, "halvesDown32");
    expectLane(down32(a), {ah >> 32, (al >> 32) | (ah << 32)}, "down32");
    expectLane(fromLowWord(al), {0, al}, "fromLowWord");
    expectLane(fromTopWord32(0x89ABCDEF), {0x89ABCDEF00000000, 0}, "fromTopWord32");
    EXPECT_EQ(lowWord32(a), 0xB4A59687u);
    expectLane(blockMask(0x3C, 0xA5), {0x3CFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFA5}, "blockMask");
    const Bytes counting = lumtest::countingBytes(16);
    expectLane(loadBigEndian(counting.data()), {0x0001020304050607, 0x08090A0B0C0D0E0F}, "loadBigEndian");
    // Byte shifts by every count, as 128-bit integer shifts.
    for (size_t r = 0; r <= 16; ++r) {
        const auto left = [&](uint64_t hi, uint64_t lo, size_t bytes) -> SoftLane {
            if (bytes == 0) return {hi, lo};
            if (bytes >= 16) return {0, 0};
            if (bytes >= 8) return {lo << (8 * (bytes - 8)), 0};
            return {(hi << (8 * bytes)) | (lo >> (64 - 8 * bytes)), lo << (8 * bytes)};
        };
        const auto right = [&](uint64_t hi, uint64_t lo, size_t bytes) -> SoftLane {
            if (bytes == 0) return {hi, lo};
            if (bytes >= 16) return {0, 0};
            if (bytes >= 8) return {0, hi >> (8 * (bytes - 8))};
            return {hi >> (8 * bytes), (lo >> (8 * bytes)) | (hi << (64 - 8 * bytes))};
        };
        const std::string at = "r " + std::to_string(r);
        expectLane(shiftLeftBytes(a, shiftLeftControl(r)), left(ah, al, r), ("shiftLeftBytes, " + at).c_str());
        expectLane(topBytesDown(a, topDownControl(r)), right(ah, al, 16 - r), ("topBytesDown, " + at).c_str());
    }
    // Bit 7 of each mask byte picks: here the top byte and every other one below.
    const Block mask = makeVec(0x8000800080008000, 0x7F807F807F807F80);
    expectLane(blendBytes(makeVec(0, 0), makeVec(~0ULL, ~0ULL), mask), {0xFF00FF00FF00FF00, 0x00FF00FF00FF00FF},
               "blendBytes");
}

// Moving a value on by m blocks is appending 16m zero bytes, for every m a
// walk asks of a source: 0 to 8 and the 2048-bit stride.
TEST_P(FoldEngine, EveryKeyAppendsItsZeroBlocks) {
    const auto message = lumtest::randomBytes(16, 4);
    const Block value = load(message.data());
    const auto check = [&]<size_t m>(std::integral_constant<size_t, m>) {
        // A reversed table has no key for 0 blocks: no walk asks for it.
        if constexpr (m == 0) {
            if (GetParam().kind == Kind::kWideLsb) return;
        }
        const Block moved = withKeys([&](const auto& keys) {
            using Keys = std::decay_t<decltype(keys)>;
            if constexpr (m == 0 && Keys::kBitOrder == lum::fold::BitOrder::kLsbFirst) {
                return value;
            } else {
                return lum::fold::Vector128::fold(value, lum::fold::Vector128::broadcast(keys.template advance<m>()));
            }
        });
        Bytes extended = message;
        extended.insert(extended.end(), 16 * m, 0);
        EXPECT_EQ(reduce(moved), model(extended)) << m << " blocks";
    };
    [&]<size_t... m>(std::index_sequence<m...>) { (check(std::integral_constant<size_t, m>{}), ...); }
    (std::make_index_sequence<9>{});
    check(std::integral_constant<size_t, 16>{});
}

INSTANTIATE_TEST_SUITE_P(Sources, FoldEngine, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk itself: block 0 replaced by the caller's first block, every block
// of src[0..end) taken once, nothing read outside it.
struct WalkCase {
    size_t lanes;  // 128-bit lanes per register
    size_t accumulators;
};
void PrintTo(const WalkCase& w, std::ostream* os) {
    *os << 128 * w.lanes << " bits, " << w.accumulators << " accumulators";
}

// Lengths around every boundary of a walk: one pass, a pass and every number
// of registers and blocks left over, and around the prefetch distance.
std::vector<size_t> walkLengths(size_t regBytes, size_t accumulators, size_t fetchAhead) {
    const size_t pass = regBytes * accumulators;
    std::vector<size_t> ends;
    for (size_t end = pass; end <= 3 * pass + regBytes; end += 16) ends.push_back(end);
    for (const size_t around : {fetchAhead, fetchAhead + pass}) {
        for (size_t end = around - pass; end <= around + pass; end += 16) ends.push_back(end);
    }
    return ends;
}

class SoftWalk : public ::testing::TestWithParam<std::tuple<WalkCase, Source>> {};

template <size_t kLanes, size_t kAcc, bool kTimesXd, typename Keys>
lumtest::SoftLane softWalk(const uint8_t* src, size_t end, Block first, const Keys& keys) {
    using V = lumtest::SoftVector<kLanes>;
    const lumtest::ReadWindow window(src, end);
    return lum::fold::Walk<V, Keys>::template wholeBlocks<kAcc, kTimesXd>(src, end, laneOf(first), keys);
}

template <size_t kLanes, size_t kAcc>
void checkSoftWalk(const Source& source) {
    const SourceTables tables(source);
    constexpr size_t kFetchAhead = lum::fold::kPrefetchDistance;
    const size_t longest = 3 * kLanes * kAcc * 16 + 16 * kLanes + kFetchAhead + 16 * kLanes * kAcc;
    const Bytes message = lumtest::randomBytes(longest, 6);
    for (const size_t end : walkLengths(16 * kLanes, kAcc, kFetchAhead)) {
        // The first block as a caller changes it: masked, or with I' over it.
        Bytes expected(message.begin(), message.begin() + static_cast<ptrdiff_t>(end));
        expected[0] ^= 0x5A;
        const Block first = loadBlockOf(source, expected.data());
        // Wide lanes always take x^d with their keys; without it, the last
        // lane's key would be x^0, which a reversed key cannot be.
        if (kLanes == 1 || orderOf(source) == lum::fold::BitOrder::kMsbFirst) {
            const auto folded = withKeys(source, tables, [&](const auto& keys) {
                if constexpr (kLanes > 1 && std::decay_t<decltype(keys)>::kBitOrder == lum::fold::BitOrder::kLsbFirst) {
                    return lumtest::SoftLane{};
                } else {
                    return softWalk<kLanes, kAcc, false>(message.data(), end, first, keys);
                }
            });
            EXPECT_EQ(modelOf(source, bytesOf(source, folded)), modelOf(source, expected))
                << kLanes << " lanes, " << kAcc << " accumulators, " << end << " bytes";
        }
        // The lanes' keys can also take the reduction's first step: the value
        // is then the blocks times x^d, d / 8 zero bytes more.
        const auto timesXd = withKeys(source, tables, [&](const auto& keys) {
            return softWalk<kLanes, kAcc, true>(message.data(), end, first, keys);
        });
        expected.insert(expected.end(), bytesOfXd(source), 0);
        EXPECT_EQ(modelOf(source, bytesOf(source, timesXd)), modelOf(source, expected))
            << kLanes << " lanes, " << kAcc << " accumulators, " << end << " bytes, times x^d";
    }
}

TEST_P(SoftWalk, EveryBlockOnceAndNothingOutside) {
    const auto& [walk, source] = GetParam();
    using Check = void (*)(const Source&);
    const std::map<std::pair<size_t, size_t>, Check> checks = {
        {{1, 1}, checkSoftWalk<1, 1>}, {{1, 4}, checkSoftWalk<1, 4>}, {{2, 2}, checkSoftWalk<2, 2>},
        {{2, 4}, checkSoftWalk<2, 4>}, {{4, 1}, checkSoftWalk<4, 1>}, {{4, 2}, checkSoftWalk<4, 2>},
        {{4, 4}, checkSoftWalk<4, 4>}};
    checks.at({walk.lanes, walk.accumulators})(source);
}

// The walks the kernels build: 128 bits with one and four accumulators,
// 256 bits with two and four, 512 bits with one, two and four.
const WalkCase kWalks[] = {{1, 1}, {1, 4}, {2, 2}, {2, 4}, {4, 1}, {4, 2}, {4, 4}};

INSTANTIATE_TEST_SUITE_P(EveryWidth, SoftWalk,
                         ::testing::Combine(::testing::ValuesIn(kWalks), ::testing::ValuesIn(kSources)),
                         [](const auto& info) {
                             const WalkCase& walk = std::get<0>(info.param);
                             return std::to_string(128 * walk.lanes) + "bit_" + std::to_string(walk.accumulators) +
                                    "acc_" + std::get<1>(info.param).name;
                         });

// The hardware kernels, each where this machine can run it, whole CRCs over
// messages that end at a guard page and that start at one, with the first
// block replaced and the last byte masked as callers do.
struct HardwareWalk {
    const char* name;
    FoldWidth width;
    size_t shortest;  // the first length the library hands it
    size_t pass;      // bytes a pass of its longest walk takes
};
void PrintTo(const HardwareWalk& w, std::ostream* os) { *os << w.name; }
const HardwareWalk kHardwareWalks[] = {
    {"128bit", FoldWidth::k128, lum::fold::kFewestKernelBytes, 16 * lum::fold::kWalkRegisters},
    {"256bit", FoldWidth::k256, lum::fold::kFewestKernelBytes, 128},
    {"512bit", FoldWidth::k512, lum::fold::kFewestKernelBytes, 256},
};

class HardwareWalks : public ::testing::TestWithParam<std::tuple<HardwareWalk, Source>> {
protected:
    void SetUp() override {
        const HardwareWalk& walk = std::get<0>(GetParam());
        if (lum::fold::widestSupportedFoldWidth() < walk.width) {
            GTEST_SKIP() << "this machine cannot run the " << walk.name
                         << " walk; the software model above checks its algebra";
        }
    }
    template <typename Keys>
    static uint64_t runKernel(FoldWidth width, const uint8_t* src, size_t n, Block first, const Keys& keys) {
        using Source = decltype(keys.source());
        // The kernel the library hands n to: below two passes, the short one.
        typename Keys::Crc crc = 0;
        switch (width) {
            case FoldWidth::k512:
                if constexpr (lum::fold::kWideWalks) {
                    const auto kernel = n < lum::fold::kShortWalkBelow<64> ? lum::fold::kernel512Short<Source>
                                                                           : lum::fold::kernel512<Source>;
                    kernel(src, n, first, keys.source(), &crc);
                }
                break;
            case FoldWidth::k256:
                if constexpr (lum::fold::kWideWalks) {
                    const auto kernel = n < lum::fold::kShortWalkBelow<32> ? lum::fold::kernel256Short<Source>
                                                                           : lum::fold::kernel256<Source>;
                    kernel(src, n, first, keys.source(), &crc);
                }
                break;
            default:
                lum::fold::kernel128(src, n, first, keys.source(), &crc);
                break;
        }
        return crc;
    }
};

TEST_P(HardwareWalks, MatchTheModelAgainstGuardPages) {
    // Named references, not a structured binding: the lambda below captures them.
    const HardwareWalk& walk = std::get<0>(GetParam());
    const Source& source = std::get<1>(GetParam());
    const SourceTables tables(source);
    const size_t fetchAhead = lum::fold::kPrefetchDistance;
    const Bytes message = lumtest::randomBytes(fetchAhead + 4 * walk.pass, 7);
    std::vector<size_t> lengths;
    for (size_t n = walk.shortest; n <= 3 * walk.pass + 64; ++n) lengths.push_back(n);
    for (size_t n = fetchAhead; n <= fetchAhead + 2 * walk.pass + 16; n += 7) lengths.push_back(n);
    for (const size_t n : lengths) {
        Bytes expected(message.begin(), message.begin() + static_cast<ptrdiff_t>(n));
        for (const auto guard : {GuardedBuffer::Guard::AfterEnd, GuardedBuffer::Guard::BeforeStart}) {
            GuardedBuffer buffer(expected, guard);
            expected[0] ^= 0x5A;  // the caller's first block
            const Block first = loadBlockOf(source, expected.data());
            const uint64_t stored = withKeys(
                source, tables, [&](const auto& keys) { return runKernel(walk.width, buffer.data(), n, first, keys); });
            EXPECT_EQ(crcOf(source, stored), modelOf(source, expected)) << walk.name << ", " << n << " bytes";
            expected[0] ^= 0x5A;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWidth, HardwareWalks,
                         ::testing::Combine(::testing::ValuesIn(kHardwareWalks), ::testing::ValuesIn(kSources)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The kernel each width and length runs: a process capped at 256 bits must
// never reach a 512-bit kernel (it would fault on a processor with VPCLMULQDQ
// and AVX2 but no AVX-512), nor one at 128 bits a wide one; and the lengths at
// which the walks take over, for compiled keys and for a caller's record.
TEST(KernelChoice, FollowsTheWidthAndTheLength) {
    using lum::fold::Kernel;
    using Compiled = CompiledKeys<0x11023>;
    struct Case {
        FoldWidth width;
        size_t n;
        Kernel compiled;
        Kernel record;
    };
    constexpr size_t kMiB = size_t{1} << 20;
    const Case cases[] = {
        {FoldWidth::k128, 17, Kernel::kFewBlocks, Kernel::kFewBlocks},
        {FoldWidth::k128, 127, Kernel::kFewBlocks, Kernel::kFewBlocks},
        {FoldWidth::k128, 128, Kernel::k128, Kernel::k128},
        {FoldWidth::k128, kMiB, Kernel::k128, Kernel::k128},
        {FoldWidth::kUnknown, 79, Kernel::kFewBlocks, Kernel::kFewBlocks},
        {FoldWidth::kUnknown, 80, Kernel::kDecidingWidth, Kernel::kFewBlocks},
        {FoldWidth::kUnknown, 127, Kernel::kDecidingWidth, Kernel::kFewBlocks},
        {FoldWidth::kUnknown, 128, Kernel::kDecidingWidth, Kernel::kDecidingWidth},
#if defined(__x86_64__)
        {FoldWidth::k256, 79, Kernel::kFewBlocks, Kernel::kFewBlocks},
        {FoldWidth::k256, 80, Kernel::k256Short, Kernel::kFewBlocks},
        {FoldWidth::k256, 128, Kernel::k256Short, Kernel::k256Short},
        {FoldWidth::k256, 255, Kernel::k256Short, Kernel::k256Short},
        {FoldWidth::k256, 256, Kernel::k256, Kernel::k256},
        {FoldWidth::k256, 512, Kernel::k256, Kernel::k256},
        {FoldWidth::k256, kMiB, Kernel::k256, Kernel::k256},
        {FoldWidth::k512, 79, Kernel::kFewBlocks, Kernel::kFewBlocks},
        {FoldWidth::k512, 80, Kernel::k512Short, Kernel::kFewBlocks},
        {FoldWidth::k512, 128, Kernel::k512Short, Kernel::k512Short},
        {FoldWidth::k512, 511, Kernel::k512Short, Kernel::k512Short},
        {FoldWidth::k512, 512, Kernel::k512, Kernel::k512},
        {FoldWidth::k512, kMiB, Kernel::k512, Kernel::k512},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lum::fold::kernelFor<Compiled>(c.width, c.n), c.compiled)
            << "compiled keys, width " << static_cast<int>(c.width) << ", " << c.n << " bytes";
        EXPECT_EQ(lum::fold::kernelFor<RecordKeys>(c.width, c.n), c.record)
            << "a record, width " << static_cast<int>(c.width) << ", " << c.n << " bytes";
        // A wide key table is read at every call, as a record is.
        EXPECT_EQ(lum::fold::kernelFor<lum::fold::WideKeys<lum::fold::BitOrder::kLsbFirst>>(c.width, c.n), c.record)
            << "a wide key table, width " << static_cast<int>(c.width) << ", " << c.n << " bytes";
    }
}

#if defined(__x86_64__)
// What the library finds the machine supports, against the compiler's own
// runtime report (which also checks the state the operating system saves):
// the tests above skip a width by the library's answer, so it is pinned here.
TEST(FoldWidthChoice, TheSupportedWidthIsWhatTheProcessorReports) {
    const bool vpclmul = __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2");
    const bool avx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    const FoldWidth expected = !vpclmul ? FoldWidth::k128 : avx512 ? FoldWidth::k512 : FoldWidth::k256;
    EXPECT_EQ(lum::fold::widestSupportedFoldWidth(), expected);
}
#endif

// LUM_DISABLE_FEATURES caps the width, whatever the machine offers.
TEST(FoldWidthChoice, DisabledNamesCapTheWidth) {
    struct Case {
        FoldWidth supported;
        const char* list;
        FoldWidth expected;
    };
    const Case cases[] = {
        {FoldWidth::k512, nullptr, FoldWidth::k512},
        {FoldWidth::k512, "", FoldWidth::k512},
        {FoldWidth::k512, "avx512", FoldWidth::k256},
        {FoldWidth::k512, "vpclmul", FoldWidth::k128},
        {FoldWidth::k512, " avx512 , vpclmul", FoldWidth::k128},
        {FoldWidth::k256, "avx512", FoldWidth::k256},
        {FoldWidth::k256, "vpclmul", FoldWidth::k128},
        {FoldWidth::k128, "avx512", FoldWidth::k128},
        {FoldWidth::k512, "clmul", FoldWidth::k512},
        {FoldWidth::k512, "AVX512,vpclmulx", FoldWidth::k512},
        // Two known names: each keeps its effect beside the other.
        {FoldWidth::k512, "clmul,vpclmul", FoldWidth::k128},
        {FoldWidth::k512, "clmul,avx512", FoldWidth::k256},
        {FoldWidth::k512, "vpclmul,avx512", FoldWidth::k128},
        // The right length, the last letter wrong.
        {FoldWidth::k512, "avx51x", FoldWidth::k512},
        {FoldWidth::k512, "vpclmuX", FoldWidth::k512},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lum::fold::cappedFoldWidth(c.supported, c.list), c.expected) << (c.list ? c.list : "(unset)");
    }
}

// The first folding call of a process decides the width for the calls after
// it, as LUM_DISABLE_FEATURES and the machine allow, and gives the CRC.
TEST(FoldWidthChoice, TheFirstFoldingCallDecidesTheWidth) {
    const Bytes message = lumtest::randomBytes(256, 8);
    lum::fold::allowedFoldWidthCache.store(FoldWidth::kUnknown);
    uint32_t crc = 0;
    lum::fold::dispatchByWidth(message.data(), message.size(), lum::simd::loadBigEndian(message.data()),
                               CompiledKeys<0x18BB7>{}, &crc);
    EXPECT_EQ(crc, lumtest::modelCrc(message, 0x18BB7));
    EXPECT_EQ(lum::fold::cachedFoldWidth(),
              lum::fold::cappedFoldWidth(lum::fold::widestSupportedFoldWidth(), std::getenv("LUM_DISABLE_FEATURES")));
}

// Each run of the suites sets LUM_DISABLE_FEATURES for the width it means to
// test; the process decides exactly that width, or the test says plainly that
// this machine lacks it.
TEST(FoldWidthChoice, ThisRunFoldsAtTheWidthItTests) {
    const char* setting = std::getenv("LUM_DISABLE_FEATURES");
    const std::map<std::string, std::pair<FoldWidth, const char*>> runs = {{"", {FoldWidth::k512, "512"}},
                                                                           {"clmul", {FoldWidth::k512, "512"}},
                                                                           {"avx512", {FoldWidth::k256, "256"}},
                                                                           {"vpclmul", {FoldWidth::k128, "128"}}};
    const auto run = runs.find(setting == nullptr ? "" : setting);
    if (run == runs.end()) GTEST_SKIP() << "not a run of the suites: LUM_DISABLE_FEATURES=" << setting;
    const auto [width, name] = run->second;
    if (lum::fold::widestSupportedFoldWidth() < width) {
        GTEST_SKIP() << "this machine has no " << name << "-bit carry-less folding: that walk runs here only "
                     << "through the software model, and this run folds at "
                     << 128 * (1 << (static_cast<int>(lum::fold::allowedFoldWidth()) - 1)) << " bits";
    }
    EXPECT_EQ(lum::fold::allowedFoldWidth(), width);
}

}  // namespace
