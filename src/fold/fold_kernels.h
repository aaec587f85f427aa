// The engine's walks built for each instruction set, each in a file of its
// own compiled for it, for every source of constants the library folds with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"
#include "lumee9.h"

namespace lum::fold {

using Block = simd::Vec128;

// Store the CRC of src[0..n), n >= 17, block 0 replaced by `first`
// (fold_crc.h), and return lumStatusOk: the whole computation, walk, last
// bytes, reduction and store, so that callers reach them with a jump and keep
// no frame. Each walks with the number of accumulators that suits n.
// 128 bits, for n >= k128WalkFrom.
template <typename Keys>
LumStatus foldCrc128(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut);
// The same, for every n >= 17 while the fold width is undecided, which it
// first decides. Never inlined, link-time optimisation included: its call
// would give every entry a frame to save registers in.
template <typename Keys>
[[gnu::noinline]] LumStatus foldCrcDecidingWidth(const uint8_t* src, size_t n, Block first, Keys keys,
                                                 uint32_t* crcOut);
// 256 and 512 bits, for n >= kWideFrom<Keys>, and only when the fold width
// allows them. Below two passes of its walk (kShortWalkBelow) each width has
// a kernel of its own: it runs no loop, and so carries no loop's set-up (a
// 256-byte call at 512 bits ran 110 instructions with it, 100 without).
template <typename Keys>
LumStatus foldCrc256Short(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut);
template <typename Keys>
LumStatus foldCrc256(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut);
template <typename Keys>
LumStatus foldCrc512Short(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut);
template <typename Keys>
LumStatus foldCrc512(const uint8_t* src, size_t n, Block first, Keys keys, uint32_t* crcOut);

// Every walk keeps four registers of accumulators.
inline constexpr size_t kWalkRegisters = 4;
// Where a walk of registers of kRegBytes runs its first pass.
template <size_t kRegBytes>
inline constexpr size_t kShortWalkBelow = 2 * kWalkRegisters * kRegBytes;

// The 128-bit walk from eight blocks on. Below, one accumulator block by
// block (fold_crc.h) is faster: in the walk, 80 to 127 bytes took up to 1.2
// times as long (measured).
inline constexpr size_t k128WalkFrom = 128;
// The wide walks, which x86-64 alone has, from one 512-bit register of whole
// blocks on where the keys are compiled in. A caller's record, whose lane
// keys every call reads and assembles, gains from them only from the 128-bit
// walk's length on (measured).
inline constexpr size_t kWideFromCompiled = 64 + 16;
template <typename Keys>
inline constexpr size_t kWideFrom = Keys::kEveryAdvance ? kWideFromCompiled : k128WalkFrom;  // compiled: every advance
// The shortest message a kernel is handed: while the width is undecided,
// the 128-bit walk takes what a wide one would have.
inline constexpr size_t kFewestKernelBytes = std::min(kWideFromCompiled, k128WalkFrom);
#if defined(__x86_64__)
inline constexpr bool kWideWalks = true;
#else
inline constexpr bool kWideWalks = false;
#endif

template <typename... Sources>
struct SourceList {};

// Every source of constants the kernels are built for: the built-in records
// (the fixed CRCs' polynomials among them), 0x18BB7 and a caller's record.
using FoldSources = SourceList<CompiledKeys<builtInOptPolys[0].poly>, CompiledKeys<builtInOptPolys[1].poly>,
                               CompiledKeys<builtInOptPolys[2].poly>, CompiledKeys<builtInOptPolys[3].poly>,
                               CompiledKeys<builtInOptPolys[4].poly>, CompiledKeys<builtInOptPolys[5].poly>,
                               CompiledKeys<kT10DifPoly>, RecordKeys>;
static_assert(std::size(builtInOptPolys) == 6, "a source for each built-in record");

// floor(x^96 / P') = floor(x^64 / P') * x^32 + (a quotient below x^32), for
// every compiled source; and its low 64 bits are never 0, which reads as none.
template <typename Keys>
constexpr bool quotientOf96ExtendsMu() {
    if constexpr (Keys::kEveryAdvance) {
        constexpr ReduceConstants c = Keys::reduce();
        return c.muOf96 >> 32 == (c.mu & 0xFFFFFFFF) && c.muOf96 != 0;
    }
    return true;
}
static_assert([]<typename... Sources>(SourceList<Sources...>) {
    return (quotientOf96ExtendsMu<Sources>() && ...);
}(FoldSources{}));

// The walks of a kernel file for every source, kept by [[gnu::used]] so that
// each is built: `[[gnu::used]] constexpr auto kWalks = walksFor<...>(FoldSources{});`.
#define LUM_FOLD_WALKS_FOR(walk) \
    []<typename... Sources>(SourceList<Sources...>) { return std::make_tuple(&walk<Sources>...); }(FoldSources{})

}  // namespace lum::fold
