// The namespace that a unit's inline code lives in, named after the
// instruction sets the unit is compiled for. An inline function that units
// built with different -m flags both emit would otherwise be one symbol, and
// the linker could keep the widest copy for every caller: with the name taken
// from the compiler's own macros, each set of flags has functions of its own.
// Only plain data (key sources, Block, the kernels' declarations) is shared.
// cmake/check_isa_symbols.py checks it on the built objects.
#pragma once

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__VPCLMULQDQ__)
#    define LUM_ISA isa_avx512_vpclmul
#elif defined(__AVX2__) && defined(__VPCLMULQDQ__)
#    define LUM_ISA isa_avx2_vpclmul
#elif defined(__AVX512F__)
#    define LUM_ISA isa_avx512
#elif defined(__AVX2__)
#    define LUM_ISA isa_avx2
#elif defined(__AVX__) && defined(__PCLMUL__)
#    define LUM_ISA isa_avx_pclmul
#elif defined(__AVX__)
#    define LUM_ISA isa_avx
#elif defined(__PCLMUL__)
#    define LUM_ISA isa_pclmul
#elif defined(__aarch64__) && defined(__ARM_FEATURE_CRYPTO)
#    define LUM_ISA isa_neon_pmull
#elif defined(__aarch64__)
#    define LUM_ISA isa_neon
#else
#    define LUM_ISA isa_base
#endif
