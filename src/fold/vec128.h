// The 128-bit vector type of the folding engine, and the run-time helpers
// over 128-bit values that every folding path shares: carry-less products,
// byte-order loads, byte shifts, Barrett reduction. The primitives come per
// architecture (vec128_x86.h, vec128_neon.h); intrinsics live there and in the
// wider vector types, so that kernels read as algebra.
#pragma once

#if defined(__x86_64__)
#    include "fold/vec128_x86.h"
#elif defined(__aarch64__)
#    include "fold/vec128_neon.h"
#else
#    error "carry-less folding is built for x86-64 and AArch64"
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fold/fold_keys.h"
#include "gf2/instruction_set.h"
#include "gf2/message_number.h"

namespace lum::simd::inline LUM_ISA {

// v.lo * keys.lo + v.hi * keys.hi: each half of v moved on by its own power of x.
inline Vec128 clmulFold(Vec128 v, Vec128 keys) { return clmulLoLo(v, keys) ^ clmulHiHi(v, keys); }

// GCC and Clang define ^, & and | on vector types: they compile to the
// same XOR, AND and OR instructions as the intrinsics.

// 16 message bytes at p as one big-endian number.
inline Vec128 loadBigEndian(const uint8_t* p) { return byteReverse(loadUnaligned(p)); }

// 16 message bytes as a block of the bit order: a big-endian number, or
// LSB-first the bytes as they lie, which hold the block bit reversed.
template <fold::BitOrder kOrder>
inline Vec128 loadBlock(const uint8_t* p) {
    if constexpr (kOrder == fold::BitOrder::kLsbFirst) return loadUnaligned(p);
    return loadBigEndian(p);
}

// The len (< 16) bytes at p as one number, p[0] most significant, in the low
// bytes of a block: the pieces of readShortNumber, then 8 bytes if len has
// them, straight into registers.
[[gnu::always_inline]] inline Vec128 loadShortNumber(const uint8_t* p, size_t len) {
    const uint64_t head = readShortNumber(p, len & 7);
    if ((len & 8) == 0) return makeVec(0, head);
    return makeVec(head, readBigEndian<8>(p + (len & 7)));
}

// Shuffle controls for byte shifts by a run-time count r (0..16): the 16-byte
// window at 16 - r shifts left by r bytes (an index with bit 7 set gives zero).
alignas(16) inline constexpr uint8_t kShiftControl[32] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

// The same windows with bit 7 flipped move the top r bytes to the bottom. A
// table of their own: a load costs less than building 0x80 in every byte.
struct alignas(16) ShuffleTable {
    uint8_t bytes[32];
};
constexpr ShuffleTable withBit7Flipped(const uint8_t (&control)[32]) {
    ShuffleTable flipped{};
    for (size_t i = 0; i < 32; ++i) flipped.bytes[i] = static_cast<uint8_t>(control[i] ^ 0x80);
    return flipped;
}
inline constexpr ShuffleTable kTopDownControl = withBit7Flipped(kShiftControl);
static_assert(kTopDownControl.bytes[0] == 0x00 && kTopDownControl.bytes[31] == 0x8F);

inline Vec128 shiftLeftControl(size_t r) { return loadUnaligned(kShiftControl + 16 - r); }
inline Vec128 topDownControl(size_t r) { return loadUnaligned(kTopDownControl.bytes + 16 - r); }

// v shifted left by r bytes (times x^(8r), truncated to 128 bits).
inline Vec128 shiftLeftBytes(Vec128 v, Vec128 leftControl) { return shuffleBytes(v, leftControl); }
// v shifted right by 16 - r bytes: the top r bytes moved to the bottom.
inline Vec128 topBytesDown(Vec128 v, Vec128 downControl) { return shuffleBytes(v, downControl); }

// V * x^(8r) + T, 128 + 8r bits, for the last r message bytes T (1..15), split
// at bit 128. `last16` is the big-endian read that ends at the last byte: its
// low r bytes are T, the rest were taken in already.
struct SplitAt128 {
    Vec128 high;  // the top r bytes of V, moved to the bottom
    Vec128 low;   // V shifted up by r bytes, T in the low r bytes
};
inline SplitAt128 shiftInLastBytes(Vec128 v, Vec128 last16, size_t r) {
    const Vec128 down = topDownControl(r);
    return {topBytesDown(v, down), blendBytes(last16, shiftLeftBytes(v, shiftLeftControl(r)), down)};
}
// The same split of a reversed block: its first r bytes are the top terms,
// which move to the register's top bytes, and the 16 after them start at
// byte r of v, then run on into last16 (the block read from byte r).
inline SplitAt128 shiftInLastBytesReversed(Vec128 v, Vec128 last16, size_t r) {
    const Vec128 left = shiftLeftControl(16 - r);
    return {shiftLeftBytes(v, left), blendBytes(last16, topBytesDown(v, topDownControl(16 - r)), left)};
}
template <fold::BitOrder kOrder>
inline SplitAt128 shiftInLastBytesOf(Vec128 v, Vec128 last16, size_t r) {
    if constexpr (kOrder == fold::BitOrder::kLsbFirst) return shiftInLastBytesReversed(v, last16, r);
    return shiftInLastBytes(v, last16, r);
}

// Barrett reduction of the 64-bit W in the low half of w modulo a degree-32 P'
// (keys: lo mu = floor(x^64 / P'), hi P'): q = floor(floor(W / x^32) * mu / x^32)
// is the quotient, and W + q * P' < x^32 the remainder.
inline uint32_t barrettRemainder(Vec128 w, Vec128 keys) {
    const Vec128 q = halvesDown32(clmulLoLo(halvesDown32(w), keys));
    return lowWord32(w ^ clmulLoHi(q, keys));
}

}  // namespace lum::simd::inline LUM_ISA

namespace lum::fold::inline LUM_ISA {

// One block per register: the engine's narrowest vector and the block type
// that every wider one reduces to.
struct Vector128 {
    using Reg = simd::Vec128;
    using Block = simd::Vec128;
    static constexpr size_t kBlocks = 1;

    template <BitOrder kOrder = BitOrder::kMsbFirst>
    static Reg load(const uint8_t* p) {
        return simd::loadBlock<kOrder>(p);
    }
    static Reg broadcast(KeyPair k) { return simd::makeVec(k.high, k.low); }
    static Reg laneKeys(const KeyPair (&k)[kBlocks]) { return broadcast(k[0]); }
    static Reg fold(Reg v, Reg key) { return simd::clmulFold(v, key); }
    static Reg fold(Reg v, Reg key, Reg add) { return simd::clmulFold(v, key) ^ add; }
    static Reg replaceFirstBlock(Reg /*loaded*/, Block first) { return first; }
    template <BitOrder kOrder = BitOrder::kMsbFirst>
    static Reg loadLastBlocks(const uint8_t* p, size_t /*keep: always all*/) {
        return load<kOrder>(p);
    }
    static Block sumLanes(Reg v) { return v; }
};

}  // namespace lum::fold::inline LUM_ISA
