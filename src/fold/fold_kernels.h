// The engine's walks built for each instruction set, each in a file of its
// own compiled for it, for every source of constants the library folds with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "crc_generic/builtin_polys.h"
#include "crc_generic/kernels.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"

namespace lum::fold {

using Block = simd::Vec128;

// The whole blocks of src[0..end), block 0 replaced by `first`, folded to
// one block (fold_engine.h). Each picks its number of accumulators by `end`.
// 128 bits: end >= k128LanesFrom.
template <typename Keys>
Block foldBlocks128(const uint8_t* src, size_t end, Block first, const Keys& keys);
// 256 bits: end >= kWideFrom; only when the fold width allows it.
template <typename Keys>
Block foldBlocks256(const uint8_t* src, size_t end, Block first, const Keys& keys);
// 512 bits: end >= kWideFrom; only when the fold width allows it.
template <typename Keys>
Block foldBlocks512(const uint8_t* src, size_t end, Block first, const Keys& keys);

// Eight 128-bit accumulators from eight blocks on; below, one.
inline constexpr size_t k128Lanes = 8;
inline constexpr size_t k128LanesFrom = 16 * k128Lanes;
// The wide walks from four blocks on (one 512-bit register).
inline constexpr size_t kWideFrom = 64;

template <typename... Sources>
struct SourceList {};

// Every source of constants the kernels are built for: the built-in records
// (the fixed CRCs' polynomials among them), 0x18BB7 and a caller's record.
using FoldSources = SourceList<CompiledKeys<builtInOptPolys[0].poly>, CompiledKeys<builtInOptPolys[1].poly>,
                               CompiledKeys<builtInOptPolys[2].poly>, CompiledKeys<builtInOptPolys[3].poly>,
                               CompiledKeys<builtInOptPolys[4].poly>, CompiledKeys<builtInOptPolys[5].poly>,
                               CompiledKeys<kT10DifPoly>, RecordKeys>;
static_assert(std::size(builtInOptPolys) == 6, "a source for each built-in record");

// The walks of a kernel file for every source, kept by [[gnu::used]] so that
// each is built: `[[gnu::used]] constexpr auto kWalks = walksFor<...>(FoldSources{});`.
#define LUM_FOLD_WALKS_FOR(walk) \
    []<typename... Sources>(SourceList<Sources...>) { return std::make_tuple(&walk<Sources>...); }(FoldSources{})

}  // namespace lum::fold
