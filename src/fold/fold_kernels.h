// The kernels: the engine's walks built for each instruction set, each in a
// file of its own compiled for it, for every source of constants the library
// folds with, and the lengths at which each takes over (fold.h chooses).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "fold/compiled_polys.h"
#include "fold/fold_keys.h"
#include "fold/vec128.h"
#include "gf2/instruction_set.h"
#include "lumee9.h"

namespace lum::fold {

using Block = simd::Vec128;

// The engine folds from 17 bytes: a shorter message is one block or less,
// which a client reduces as it is (reduceToCrc and its kin, fold_engine.h).
inline constexpr size_t kFoldFrom = 17;

// Store the CRC of src[0..n), n >= kFoldFrom, block 0 replaced by `first`
// (fold_engine.h), and return lumStatusOk: the whole computation, walk, last
// bytes, reduction and store, so that callers reach them with a jump and keep
// no frame. Each walks with the number of accumulators that suits n, and
// takes its keys from `source` (fold_keys.h), the only thing it is handed
// besides the message: each kernel file has code of its own for the rest.
// 128 bits (kernel_pclmul.cpp), for n >= k128WalkFrom.
template <typename Source>
LumStatus kernel128(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut);
// The same, for every n >= kFoldFrom while the fold width is undecided, which it
// first decides.
template <typename Source>
LumStatus kernel128DecidingWidth(const uint8_t* src, size_t n, Block first, Source source,
                                 typename Source::Crc* crcOut);
// 256 bits (kernel_vpclmul_avx2.cpp) and 512 bits (kernel_vpclmul_avx512.cpp),
// for n >= kWideFrom<Keys>, and only when the fold width allows them. Below
// two passes of its walk (kShortWalkBelow) each width has a kernel of its
// own: it runs no loop, and so carries no loop's set-up (a 256-byte call at
// 512 bits ran 110 instructions with it, 100 without).
template <typename Source>
LumStatus kernel256Short(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut);
template <typename Source>
LumStatus kernel256(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut);
template <typename Source>
LumStatus kernel512Short(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut);
template <typename Source>
LumStatus kernel512(const uint8_t* src, size_t n, Block first, Source source, typename Source::Crc* crcOut);

// Every walk keeps four registers of accumulators.
inline constexpr size_t kWalkRegisters = 4;
// Where a walk of registers of kRegBytes runs its first pass.
template <size_t kRegBytes>
inline constexpr size_t kShortWalkBelow = 2 * kWalkRegisters* kRegBytes;

// The 128-bit walk from eight blocks on. Below, one accumulator block by
// block (fold_engine.h) is faster: in the walk, 80 to 127 bytes took up to 1.2
// times as long (docs/tuning.md#not-measured).
inline constexpr size_t k128WalkFrom = 128;
// The wide walks, which x86-64 alone has, from one 512-bit register of whole
// blocks on where the keys are compiled in. A caller's record, whose lane
// keys every call reads and assembles, gains from them only from the 128-bit
// walk's length on (docs/tuning.md#not-measured).
inline constexpr size_t kWideFromCompiled = 64 + 16;
template <typename Keys>
inline constexpr size_t kWideFrom = Keys::kKeysInCode ? kWideFromCompiled : k128WalkFrom;
// The shortest message a kernel is handed: while the width is undecided,
// the 128-bit walk takes what a wide one would have. For one source of keys,
// the first length at which one is called.
inline constexpr size_t kFewestKernelBytes = std::min(kWideFromCompiled, k128WalkFrom);
template <typename Keys>
inline constexpr size_t kKernelFrom = std::min(kWideFrom<Keys>, k128WalkFrom);
#if defined(__x86_64__)
inline constexpr bool kWideWalks = true;
#else
inline constexpr bool kWideWalks = false;
#endif

template <typename... Sources>
struct SourceList {};
template <typename... A, typename... B>
SourceList<A..., B...> joined(SourceList<A...>, SourceList<B...>);

// The sources of liblumee9's CRCs: each compiled polynomial, and a caller's
// record; and the wide key tables of every other CRC, in both bit orders.
template <size_t... i>
SourceList<CompiledPoly<kCompiledPolys[i]>..., CallerRecord> sourcesOf(std::index_sequence<i...>);
using LibrarySources = decltype(sourcesOf(std::make_index_sequence<kCompiledPolyCount>{}));
using WideSources = SourceList<WideKeyTable<BitOrder::kMsbFirst>, WideKeyTable<BitOrder::kLsbFirst>>;

// Every source the kernels of this build serve, as lum_add_fold_kernels sets
// for its target: each library builds only the kernels it calls.
#if !defined(LUM_FOLD_LIBRARY_SOURCES) || !defined(LUM_FOLD_WIDE_SOURCES)
#    error "the target's kernels come from lum_add_fold_kernels, which names their sources"
#endif
using FoldSources = decltype(joined(std::conditional_t<LUM_FOLD_LIBRARY_SOURCES, LibrarySources, SourceList<>>{},
                                    std::conditional_t<LUM_FOLD_WIDE_SOURCES, WideSources, SourceList<>>{}));

// The kernels of a kernel file for every source, kept by [[gnu::used]] so that
// each is built: `[[gnu::used]] constexpr auto kKernels = LUM_FOLD_KERNELS_FOR(kernel128);`.
#define LUM_FOLD_KERNELS_FOR(kernel)                               \
    []<typename... Sources>(::lum::fold::SourceList<Sources...>) { \
        return std::make_tuple(&kernel<Sources>...);               \
    }(::lum::fold::FoldSources{})

}  // namespace lum::fold

namespace lum::fold::inline LUM_ISA {

// floor(x^96 / P') = floor(x^64 / P') * x^32 + (a quotient below x^32), for
// every source that has it.
template <typename Keys>
constexpr bool quotientOf96ExtendsMu() {
    if constexpr (kHasQuotientOf96<Keys>) {
        constexpr ReduceConstantsWith96 c = Keys::reduce();
        return c.muOf96 >> 32 == (c.mu & 0xFFFFFFFF);
    }
    return true;
}
static_assert([]<typename... Sources>(SourceList<Sources...>) {
    return (quotientOf96ExtendsMu<decltype(keysOf(std::declval<Sources>()))>() && ...);
}(FoldSources{}));

}  // namespace lum::fold::inline LUM_ISA
