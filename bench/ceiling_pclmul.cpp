// The 128-bit folding ceiling: PCLMULQDQ, the library's own flags.
#include "ceiling.h"
#include "fold/vec128.h"

namespace {

const bool kRegistered = lumbench::registered([] {
    benchmark::RegisterBenchmark("ceiling_128bit", lumbench::foldCeiling<lum::fold::Vector128>)
        ->Arg(lumbench::kCeilingBytes);
});

}  // namespace
