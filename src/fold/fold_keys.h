// Where the folding engine takes its constants from: compiled in for a
// polynomial, derived by rule when the library is built, or read at run time
// from a caller's optimised-polynomial record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crc_generic/opt_poly.h"
#include "gf2/gf2.h"
#include "lumee9.h"

namespace lum::fold {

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

constexpr KeyPair deriveAdvance(uint64_t aligned, uint64_t blocks) {
    return {gf2::xPowMod(128 * blocks, aligned), gf2::xPowMod(128 * blocks + 64, aligned)};
}

// The constants of the final reduction: K96 and K64 (below 2^32), the Barrett
// mu = floor(x^64 / P'), P' itself, the shift 32 - n back to the width, and
// floor(x^96 / P') less its x^64 term, which reduces a 96-bit value in two
// products instead of three. A caller's record has no such quotient: 0.
struct ReduceConstants {
    uint64_t k96;
    uint64_t k64;
    uint64_t mu;
    uint64_t aligned;
    uint32_t shift;
    uint64_t muOf96;
};

// A polynomial's constants folded into the code: every key is a constant of
// the build, derived by rule, so any number of blocks can be asked for.
template <uint64_t kPoly>
struct CompiledKeys {
    static constexpr uint64_t kAligned = gf2::alignedPoly(kPoly);
    // Every lane can move straight to the end of a message, however far.
    static constexpr bool kEveryAdvance = true;

    template <size_t kBlocks>
    static constexpr KeyPair advance() {
        return deriveAdvance(kAligned, kBlocks);
    }
    // Moves a lane on by kBlocks blocks and times x^32 (the reduction's first
    // step): low x^(128m + 32), high x^(128m + 96), each below 2^32.
    template <size_t kBlocks>
    static constexpr KeyPair advanceTimesX32() {
        return {gf2::xPowMod(128 * kBlocks + 32, kAligned), gf2::xPowMod(128 * kBlocks + 96, kAligned)};
    }
    static constexpr ReduceConstants reduce() {
        return {gf2::xPowMod(96, kAligned),
                gf2::xPowMod(64, kAligned),
                gf2::barrettMu(kAligned),
                kAligned,
                static_cast<uint32_t>(32 - gf2::degree(kPoly)),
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
    // Moves of 1 to 8 and 16 blocks alone.
    static constexpr bool kEveryAdvance = false;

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
        return &record.powMod[kBlocks == 16 ? 17 : advanceLowIndex(kBlocks)];
    }
    // x^(128m + 32) is powMod's high power for m blocks, x^(128m + 96) the low
    // power for m + 1; for m = 0, x^32 mod P' is P' without its top term.
    template <size_t kBlocks>
    KeyPair advanceTimesX32() const {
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
        return {record.powMod[1], record.powMod[0], record.mu, record.poly << shift, shift, 0};
    }

private:
    uint32_t x32() const { return static_cast<uint32_t>(record.poly << shift); }
};

// The run's words are the pairs advanceTimesX32 gives: x^(128m + 32) and
// x^(128m + 96) are powMod[2m] and powMod[2m + 1] from m = 1 on.
static_assert([] {
    for (size_t m = 1; m <= 7; ++m) {
        if (advanceHighIndex(m) != 2 * m || advanceLowIndex(m + 1) != 2 * m + 1) return false;
    }
    return true;
}());

// The record's exponents for m = 16 are exactly the stride the key above reads.
static_assert(optPolyExponents[17] == 128 * 16 - 32 && optPolyExponents[18] == 128 * 16 + 32);

}  // namespace lum::fold
