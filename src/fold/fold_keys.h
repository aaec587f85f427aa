// Where the folding engine takes its constants from: compiled in for a
// polynomial, derived by rule when the library is built, or read at run time
// from a caller's optimised-polynomial record or from a wide key table (any
// width to 64, either bit order), whose layouts are set here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "gf2/gf2.h"
#include "gf2/instruction_set.h"
#include "gf2/residue_ring.h"
#include "lumee9.h"

namespace lum::fold {

// The two bit orders a message's bytes can be read in. MSB-first folds the
// blocks as big-endian numbers modulo P aligned to degree 32 (or 64); LSB-first
// (reflected) folds them as read, little-endian, every value and key held bit
// reversed, so that no pass reverses the input.
enum class BitOrder : uint8_t { kMsbFirst, kLsbFirst };

// What a kernel is told about its constants: plain data, the one kind of
// value that crosses from one instruction set's code to another's. Each
// kernel file turns it into keys of its own (keysOf below). Crc is the word
// the kernel stores: a 32-aligned source's CRC, or a 64-aligned source's
// register word.
template <uint64_t kPoly>
struct CompiledPoly {
    using Crc = uint32_t;
    static constexpr uint64_t kPolynomial = kPoly;
};
struct CallerRecord {
    using Crc = uint32_t;
    const LumCRCOptPoly* record;
    uint32_t shift;  // 32 - width
};
// Keys of a polynomial of any width from 1 to 64 aligned to degree 64, in a
// table of kWideKeyWords words that a client derives once (fillWideKeys).
template <BitOrder kOrder>
struct WideKeyTable {
    using Crc = uint64_t;
    const uint64_t* words;
};

// The operands that move a 128-bit block on by m blocks of 16 bytes: `low`
// is congruent to x^(128m) and `high` to x^(128m + 64) modulo P', each below
// 2^64, so that both products of a block's halves stay below 2^128.
struct KeyPair {
    uint64_t low;
    uint64_t high;
};

// A run of 32-bit keys below 2^32 in which the pair (words[2m], words[2m + 1])
// moves a block on by m blocks times x^32, once words[0] reads as `first`.
struct KeyWordRun {
    const uint32_t* words;
    uint32_t first;
};

// The constants of the final reduction: K96 and K64 (below 2^32), the Barrett
// mu = floor(x^64 / P'), P' itself and the shift 32 - n back to the width.
// Compiled keys add floor(x^96 / P') less its x^64 term (quotientOf96), which
// reduces a 96-bit value in two products instead of three; a record has none.
struct ReduceConstants {
    uint64_t k96;
    uint64_t k64;
    uint64_t mu;
    uint64_t aligned;
    uint32_t shift;
};
struct ReduceConstantsWith96 : ReduceConstants {
    uint64_t muOf96;
};

// The final reduction modulo a degree-64 P' (Reduce64): `timesX128` moves the
// high half of a block on by x^128, `mu` and `poly` are floor(x^128 / P') and
// P' without their x^64 terms. LSB-first, each is held bit reversed and, for
// the reversed product's extra x, one power lower (see fillWideKeys);
// `polyHasOne` is all ones when P' has a constant term, which the reversed
// poly word cannot hold.
template <BitOrder kOrder>
struct Reduce64 {
    uint64_t timesX128;
    uint64_t mu;
    uint64_t poly;
    uint64_t polyHasOne;
};

// The largest number of blocks a source of keys may be asked to move a block
// by when it holds a key for every distance.
inline constexpr size_t kAnyAdvance = SIZE_MAX;

// A wide key table: word j (j < kWidePowers) is x^(64j) mod P' MSB-first, and
// x^(64j - 1) bit reversed LSB-first (its word 0 unused); then the 16-block
// stride's two powers, x^2048 and x^2112 in the same form; then mu, poly and
// polyHasOne of Reduce64. The powers reach a move of 8 blocks, and one of 7
// times x^64.
inline constexpr size_t kWidePowers = 18;
inline constexpr size_t kWideStrideIndex = kWidePowers;
inline constexpr size_t kWideMuIndex = kWideStrideIndex + 2;
inline constexpr size_t kWidePolyIndex = kWideMuIndex + 1;
inline constexpr size_t kWidePolyHasOneIndex = kWidePolyIndex + 1;
inline constexpr size_t kWideKeyWords = kWidePolyHasOneIndex + 1;

}  // namespace lum::fold

namespace lum::fold::inline LUM_ISA {

// The record's layout: powMod[i] = x^(optPolyExponents[i]) mod P'. Besides
// x^64 and x^96 for the final reduction, the pairs (x^(128m - 32), x^(128m +
// 32)) move a 128-bit block on by m blocks: m = 1 to 8 for the kernels, m = 16
// (2048 bits) for callers.
inline constexpr uint32_t optPolyExponents[19] = {64,  96,  160, 224, 288, 352, 416,  480,  544, 608,
                                                  672, 736, 800, 864, 928, 992, 1056, 2016, 2080};

// Where the pair that moves a block on by m blocks (m = 1 to 8) sits in powMod.
constexpr size_t advanceLowIndex(size_t m) { return 2 * m - 1; }
constexpr size_t advanceHighIndex(size_t m) { return 2 * m; }
// The pair for the 2048-bit stride, m = 16.
inline constexpr size_t kStrideOf16Index = 17;

constexpr bool exponentsFollowTheirRule() {
    for (size_t m = 1; m <= 8; ++m) {
        if (optPolyExponents[advanceLowIndex(m)] != 128 * m - 32) return false;
        if (optPolyExponents[advanceHighIndex(m)] != 128 * m + 32) return false;
    }
    return optPolyExponents[0] == 64 && optPolyExponents[kStrideOf16Index] == 128 * 16 - 32 &&
           optPolyExponents[kStrideOf16Index + 1] == 128 * 16 + 32;
}
static_assert(exponentsFollowTheirRule());
static_assert(std::size(LumCRCOptPoly{}.powMod) == std::size(optPolyExponents));
static_assert(alignof(LumCRCOptPoly) == 8 && sizeof(LumCRCOptPoly) == 96);

// A 32-bit power x^e mod P' goes into the upper half of its 64-bit operand: the
// extra x^32 makes x^(128m - 32) and x^(128m + 32) move the low and the high
// half of a block by 128m bits, and keeps every product below 2^127.
constexpr uint64_t operandOf(uint32_t power) { return static_cast<uint64_t>(power) << 32; }

// The operands that move a block on by m blocks of 128 bits (m = 1 to 8).
constexpr uint64_t advanceLowOperand(const LumCRCOptPoly& r, size_t m) {
    return operandOf(r.powMod[advanceLowIndex(m)]);
}
constexpr uint64_t advanceHighOperand(const LumCRCOptPoly& r, size_t m) {
    return operandOf(r.powMod[advanceHighIndex(m)]);
}

// Fills poly, mu and the nineteen powers for a polynomial of an accepted
// width; the padding after powMod is never written.
constexpr void fillOptPoly(uint64_t poly, LumCRCOptPoly& record) {
    const uint64_t aligned = gf2::alignedPoly(poly);
    record.poly = poly;
    record.mu = gf2::barrettMu(aligned);
    for (size_t i = 0; i < std::size(optPolyExponents); ++i) {
        record.powMod[i] = static_cast<uint32_t>(gf2::xPowMod(optPolyExponents[i], aligned));
    }
}

// A whole record, zero padding, for the records compiled into the library.
constexpr LumCRCOptPoly makeOptPoly(uint64_t poly) {
    LumCRCOptPoly record{};
    fillOptPoly(poly, record);
    return record;
}

constexpr KeyPair deriveAdvance(uint64_t aligned, uint64_t blocks) {
    return {gf2::xPowMod(128 * blocks, aligned), gf2::xPowMod(128 * blocks + 64, aligned)};
}

// A polynomial's constants folded into the code: every key is a constant of
// the build, derived by rule, so any number of blocks can be asked for.
template <uint64_t kPoly>
struct CompiledKeys {
    static constexpr uint64_t kAligned = gf2::alignedPoly(kPoly);
    // Constants of the build: a product reads its key as an operand, and
    // nothing is assembled per call.
    static constexpr BitOrder kBitOrder = BitOrder::kMsbFirst;
    using Crc = uint32_t;
    static constexpr bool kKeysInCode = true;
    // Every lane can move straight to the end of a message, however far.
    static constexpr size_t kLongestAdvance = kAnyAdvance;

    static constexpr CompiledPoly<kPoly> source() { return {}; }
    template <size_t kBlocks>
    static constexpr KeyPair advance() {
        return deriveAdvance(kAligned, kBlocks);
    }
    // Moves a lane on by kBlocks blocks and times x^32 (the reduction's first
    // step): low x^(128m + 32), high x^(128m + 96), each below 2^32.
    template <size_t kBlocks>
    static constexpr KeyPair advanceTimesXd() {
        return {gf2::xPowMod(128 * kBlocks + 32, kAligned), gf2::xPowMod(128 * kBlocks + 96, kAligned)};
    }
    static constexpr ReduceConstantsWith96 reduce() {
        return {{gf2::xPowMod(96, kAligned), gf2::xPowMod(64, kAligned), gf2::barrettMu(kAligned), kAligned,
                 static_cast<uint32_t>(32 - gf2::degree(kPoly))},
                gf2::xPowQuotient(96, kAligned)};
    }
};

// A caller's record: powMod holds x^(128m - 32) and x^(128m + 32) mod P' for
// m = 1 to 8 and m = 16, which times x^32 are the keys for m blocks; x^64
// (powMod[0]) is the high key of m = 0, whose low key is 1. Nothing outside
// the record's 96 bytes is read.
struct RecordKeys {
    const LumCRCOptPoly& record;
    uint32_t shift;  // 32 - width
    static constexpr BitOrder kBitOrder = BitOrder::kMsbFirst;
    using Crc = uint32_t;
    // Read from the record at every call.
    static constexpr bool kKeysInCode = false;
    // Moves of 1 to 8 blocks (and the stride of 16) alone.
    static constexpr size_t kLongestAdvance = 8;

    CallerRecord source() const { return {&record, shift}; }
    template <size_t kBlocks>
    KeyPair advance() const {
        static_assert(kBlocks <= 8 || kBlocks == 16, "the record moves a block on by 0 to 8 or 16 blocks");
        if constexpr (kBlocks == 0) {
            return {1, record.powMod[0]};
        } else {
            const uint32_t* pair = advanceWords<kBlocks>();
            return {operandOf(pair[0]), operandOf(pair[1])};
        }
    }
    // The two powers of advance(), side by side in powMod.
    template <size_t kBlocks>
    const uint32_t* advanceWords() const {
        static_assert(kBlocks >= 1 && (kBlocks <= 8 || kBlocks == 16));
        return &record.powMod[kBlocks == 16 ? kStrideOf16Index : advanceLowIndex(kBlocks)];
    }
    // x^(128m + 32) is powMod's high power for m blocks, x^(128m + 96) the low
    // power for m + 1; for m = 0, x^32 mod P' is P' without its top term.
    template <size_t kBlocks>
    KeyPair advanceTimesXd() const {
        static_assert(kBlocks <= 7, "the record holds the powers up to x^992");
        if constexpr (kBlocks == 0) {
            return {x32(), record.powMod[1]};
        } else {
            return {record.powMod[advanceHighIndex(kBlocks)], record.powMod[advanceLowIndex(kBlocks + 1)]};
        }
    }
    // The same keys for m = 0 to 7 as they lie in powMod, so that a register
    // of them is one load and a permute rather than a scalar for each word.
    KeyWordRun timesX32Run() const { return {record.powMod, x32()}; }
    ReduceConstants reduce() const {
        return {record.powMod[1], record.powMod[0], record.mu, record.poly << shift, shift};
    }

private:
    uint32_t x32() const { return static_cast<uint32_t>(record.poly << shift); }
};

// Fills a wide key table for P = x^width + poly (width 1 to 64, poly below
// 2^width) in the given bit order into words[0..kWideKeyWords): P' = P *
// x^(64 - width). Each power is the one before times x^64, so that a table
// costs a few thousand steps.
constexpr void fillWideKeys(uint64_t poly, uint32_t width, BitOrder order, uint64_t* words) {
    const uint64_t aligned = width == 64 ? poly : poly << (64 - width);
    const bool reflected = order == BitOrder::kLsbFirst;
    const gf2::ResidueRing ring = gf2::ResidueRing::of(64, aligned, reflected);
    const auto timesX64 = [&](uint64_t a) {
        for (int i = 0; i < 64; ++i) a = ring.timesX(a);
        return a;
    };
    // Word j holds the power of j from j = 1 on: x^(64j), or x^(64j - 1) reversed.
    words[0] = reflected ? 0 : ring.one();
    uint64_t power = ring.xPow(reflected ? 63 : 64);
    for (size_t j = 1; j <= 32; ++j, power = timesX64(power)) {
        if (j < kWidePowers) words[j] = power;
        if (j == 32) words[kWideStrideIndex] = power;  // x^2048
    }
    words[kWideStrideIndex + 1] = power;  // x^2112
    // floor(x^128 / P') = x^64 + mu.
    const uint64_t mu = gf2::x128QuotientOfDegree64(aligned);
    // Reversed, the x^64 terms stay and the constant terms drop: the reversed
    // product's extra x (see reduceTimesXdToCrc in fold_engine.h).
    constexpr uint64_t kTop = uint64_t{1} << 63;
    words[kWideMuIndex] = reflected ? gf2::reflect(kTop | mu >> 1, 64) : mu;
    words[kWidePolyIndex] = reflected ? gf2::reflect(kTop | aligned >> 1, 64) : aligned;
    words[kWidePolyHasOneIndex] = reflected && (aligned & 1) != 0 ? ~uint64_t{0} : 0;
}

// The keys of a wide key table, read at every call. MSB-first, advance(m)
// is (x^(128m), x^(128m + 64)); LSB-first the pair swaps, since the low
// half of a reversed block holds the high terms.
template <BitOrder kOrder>
struct WideKeys {
    const uint64_t* words;
    static constexpr BitOrder kBitOrder = kOrder;
    static constexpr bool kKeysInCode = false;
    static constexpr size_t kLongestAdvance = 8;
    using Crc = uint64_t;

    WideKeyTable<kOrder> source() const { return {words}; }
    template <size_t kBlocks>
    KeyPair advance() const {
        static_assert((kBlocks >= 1 || kOrder == BitOrder::kMsbFirst) && (kBlocks <= 8 || kBlocks == 16));
        constexpr size_t kLow = kBlocks == 16 ? kWideStrideIndex : 2 * kBlocks;
        return pairOf(kLow, kLow + 1);
    }
    // Moves a lane on by kBlocks blocks and times x^64, the reduction's first
    // step: x^(128m + 64) on the low half, x^(128m + 128) on the high.
    template <size_t kBlocks>
    KeyPair advanceTimesXd() const {
        static_assert(kBlocks <= 7, "the table holds the powers up to x^1088");
        return pairOf(2 * kBlocks + 1, 2 * kBlocks + 2);
    }
    Reduce64<kOrder> reduce() const {
        return {words[2], words[kWideMuIndex], words[kWidePolyIndex], words[kWidePolyHasOneIndex]};
    }

private:
    KeyPair pairOf(size_t lowHalfKey, size_t highHalfKey) const {
        if constexpr (kOrder == BitOrder::kMsbFirst) return {words[lowHalfKey], words[highHalfKey]};
        return {words[highHalfKey], words[lowHalfKey]};
    }
};

// A kernel's keys, from what its caller tells it.
template <uint64_t kPoly>
constexpr CompiledKeys<kPoly> keysOf(CompiledPoly<kPoly>) {
    return {};
}
inline RecordKeys keysOf(CallerRecord source) { return {*source.record, source.shift}; }
template <BitOrder kOrder>
WideKeys<kOrder> keysOf(WideKeyTable<kOrder> source) {
    return {source.words};
}

// Whether a source's reduction has floor(x^96 / P'): told by its type.
template <typename Keys>
inline constexpr bool kHasQuotientOf96 =
    std::is_same_v<decltype(std::declval<const Keys&>().reduce()), ReduceConstantsWith96>;

// The run's words are the pairs advanceTimesXd gives: x^(128m + 32) and
// x^(128m + 96) are powMod[2m] and powMod[2m + 1] from m = 1 on.
static_assert([] {
    for (size_t m = 1; m <= 7; ++m) {
        if (advanceHighIndex(m) != 2 * m || advanceLowIndex(m + 1) != 2 * m + 1) return false;
    }
    return true;
}());

}  // namespace lum::fold::inline LUM_ISA
