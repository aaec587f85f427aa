// The processor check that runs before anything else in the process: the
// library is built for AVX, and without it the first call would die of SIGILL
// with no word. An executable's .preinit_array runs before the initialisers
// of its shared libraries and its own; this file is built without -mavx.
#if defined(__x86_64__)
#    include <cpuid.h>
#    include <unistd.h>

#    include <cstdint>

namespace {

// XCR0's bits for the XMM and YMM state: the system saves them across switches.
constexpr uint32_t kXmmYmmState = 0x6;

[[gnu::no_sanitize("address", "thread", "undefined")]] bool avxAndPclmulRun() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    const unsigned needed = bit_PCLMUL | bit_AVX | bit_OSXSAVE;
    if ((ecx & needed) != needed) return false;
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & kXmmYmmState) == kXmmYmmState;
}

// Before the sanitizers' runtimes are ready, too: nothing of it is instrumented.
[[gnu::no_sanitize("address", "thread", "undefined")]] void refuseWithoutAvx(int, char**, char**) {
    if (avxAndPclmulRun()) return;
    static const char message[] = "lumcrc: this build needs a processor with AVX and PCLMULQDQ\n";
    if (::write(STDERR_FILENO, message, sizeof(message) - 1) < 0) {
        // Nothing more can be said; the status still tells.
    }
    ::_exit(1);
}

using PreinitFunction = void (*)(int, char**, char**);

}  // namespace

[[gnu::section(".preinit_array"), gnu::used]] const PreinitFunction kCheckProcessorFirst = refuseWithoutAvx;
#endif
