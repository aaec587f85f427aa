// The 512-bit folding ceiling: VPCLMULQDQ with AVX-512, this file alone
// compiled for them; registered only where the processor has them.
#include "ceiling.h"
#include "fold/vec512.h"

namespace {

const bool kRegistered = lumbench::registered([] {
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("vpclmulqdq");
    if (!avx512) return;
    benchmark::RegisterBenchmark("ceiling_512bit", lumbench::foldCeiling<lum::fold::Vector512>)
        ->Arg(lumbench::kCeilingBytes);
});

}  // namespace
