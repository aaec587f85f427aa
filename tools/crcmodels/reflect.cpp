// Bit reversal of bytes: vector shuffles of nibble tables, or one GFNI affine
// step per 32 bytes, chosen once at run time; a table loop for the tail.
#include <immintrin.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "crc_models.h"
#include "reflect_paths.h"

namespace lumcrcmodels {
namespace {

// Reverses the bits within each byte of a buffer, and within a register of up to 32 bits. The byte
// table is built at compile time from this function, and both the portable loop and the nibble
// tables of the vector paths come from it. Each vector path handles whole blocks and hands the
// rest to the portable loop. The first call of reflectBytes picks a path from what the processor
// supports and what the environment turns off, and keeps its function pointer for later calls.
constexpr uint8_t reverseByte(uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

constexpr auto kReversed = [] {
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = reverseByte(static_cast<uint8_t>(i));
    return table;
}();
static_assert(kReversed[0x01] == 0x80 && kReversed[0x0F] == 0xF0 && kReversed[0xA5] == 0xA5);

// Each byte is read before its own slot is written, so src may equal dst. The vector paths keep
// this by loading a whole block before storing it at the same offset.
void reflectPortable(const uint8_t* src, uint8_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = kReversed[src[i]];
}

// A byte's reversal is the reversed low nibble on top of the reversed high
// nibble: two 16-entry lookups, which a byte shuffle does for a whole vector.
constexpr auto nibbleTable(int shift) {
    std::array<uint8_t, 16> table{};
    // For i below 16 the reversed nibble lands in the upper half of kReversed[i]. Shift 0 leaves
    // it there and shift 4 brings it down: entry 1 is 0x80 in one table and 0x08 in the other.
    for (size_t i = 0; i < 16; ++i) table[i] = static_cast<uint8_t>(kReversed[i] >> shift);
    return table;
}
alignas(16) constexpr auto kLowNibbleReversed = nibbleTable(0);   // low nibble i -> high nibble
alignas(16) constexpr auto kHighNibbleReversed = nibbleTable(4);  // high nibble i -> low nibble

[[gnu::target("ssse3")]] void reflectSsse3(const uint8_t* src, uint8_t* dst, size_t n) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(kLowNibbleReversed.data()));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(kHighNibbleReversed.data()));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The shift works on 16-bit lanes and drags in bits of the neighbouring byte, which the
        // mask removes. The low nibble needs the mask too, since the shuffle gives 0 for an index
        // with its top bit set. Byte 0x2C: low nibble C gives 0x30, high nibble 2 gives 0x04,
        // together 0x34.
        const __m128i r = _mm_or_si128(_mm_shuffle_epi8(low, _mm_and_si128(v, nibble)),
                                       _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(v, 4), nibble)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    // Fewer than 16 bytes are left here, possibly none.
    reflectPortable(src + i, dst + i, n - i);
}

[[gnu::target("avx2")]] void reflectAvx2(const uint8_t* src, uint8_t* dst, size_t n) {
    // The 256-bit shuffle looks up within each 128-bit half separately, so both halves need a copy
    // of the table.
    const __m256i low = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kLowNibbleReversed.data())));
    const __m256i high = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kHighNibbleReversed.data())));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i r = _mm256_or_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
                                          _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
    }
    reflectPortable(src + i, dst + i, n - i);
}

// The affine step multiplies each byte by an 8x8 bit matrix; this one, its
// rows the unit vectors in reverse order, maps bit k to bit 7 - k.
constexpr long long kReverseBitsMatrix = 0x8040201008040201LL;

[[gnu::target("gfni,avx2")]] void reflectGfni(const uint8_t* src, uint8_t* dst, size_t n) {
    const __m256i matrix = _mm256_set1_epi64x(kReverseBitsMatrix);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Output bit i is the parity of the input byte ANDed with matrix byte 7 - i. Matrix byte 0
        // is 0x01, so input bit 0 comes out as bit 7 and 0x01 becomes 0x80. The final 0 is a
        // constant XORed into the result.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_gf2p8affine_epi64_epi8(v, matrix, 0));
    }
    reflectPortable(src + i, dst + i, n - i);
}

// Entries must match exactly, in lower case and without spaces: "avx2, gfni" turns off avx2 but
// not gfni. An unset variable counts as an empty list.
bool disabledByEnvironment(std::string_view feature) {
    const char* list = std::getenv("LUM_DISABLE_FEATURES");
    for (std::string_view rest = list != nullptr ? list : ""; !rest.empty();) {
        const size_t comma = std::min(rest.find(','), rest.size());
        if (rest.substr(0, comma) == feature) return true;
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return false;
}

bool processorRuns(ReflectPath path) {
    // GCC requires this before __builtin_cpu_supports in code that may run ahead of the static
    // constructors; repeating it does no harm.
    __builtin_cpu_init();
    switch (path) {
        case ReflectPath::portable:
            return true;
        case ReflectPath::ssse3:
            return __builtin_cpu_supports("ssse3");
        case ReflectPath::avx2:
            return __builtin_cpu_supports("avx2");
        case ReflectPath::gfni:  // the 256-bit form is VEX-encoded: AVX2's state must be on too
            return __builtin_cpu_supports("gfni") && __builtin_cpu_supports("avx2");
    }
    return false;
}

using ReflectFn = void (*)(const uint8_t*, uint8_t*, size_t);

ReflectFn pathFunction(ReflectPath path) {
    switch (path) {
        case ReflectPath::ssse3:
            return reflectSsse3;
        case ReflectPath::avx2:
            return reflectAvx2;
        case ReflectPath::gfni:
            return reflectGfni;
        case ReflectPath::portable:
            break;
    }
    return reflectPortable;
}

}  // namespace

bool reflectPathRuns(ReflectPath path) {
    // The portable path ignores the list, so there is a path left whatever the variable says. Each
    // name turns off its own path only: "avx2" in the list leaves gfni available.
    return processorRuns(path) && (path == ReflectPath::portable || !disabledByEnvironment(reflectPathName(path)));
}

ReflectPath chosenReflectPath() {
    static const ReflectPath chosen = [] {
        // Order is preference: the first path that runs is taken.
        for (const ReflectPath path : {ReflectPath::gfni, ReflectPath::avx2, ReflectPath::ssse3}) {
            if (reflectPathRuns(path)) return path;
        }
        return ReflectPath::portable;
    }();
    return chosen;
}

const char* reflectPathName(ReflectPath path) {
    switch (path) {
        case ReflectPath::ssse3:
            return "ssse3";
        case ReflectPath::avx2:
            return "avx2";
        case ReflectPath::gfni:
            return "gfni";
        case ReflectPath::portable:
            break;
    }
    return "portable";
}

// Does not check that the processor runs the path; an unsupported one would execute instructions
// the processor does not have.
void reflectBytesWith(ReflectPath path, const uint8_t* src, uint8_t* dst, size_t n) { pathFunction(path)(src, dst, n); }

void reflectBytes(const uint8_t* src, uint8_t* dst, size_t n) {
    // Resolved on the first call, so changing LUM_DISABLE_FEATURES later has no effect.
    static const ReflectFn chosen = pathFunction(chosenReflectPath());
    chosen(src, dst, n);
}

uint32_t reflectBits(uint32_t value, uint32_t width) {
    // Reverses all 32 bits by reversing each byte and swapping the byte order, then shifts the
    // wanted ones down. Value 1 at width 16 gives 0x80000000, then 0x8000. Bits above width are
    // shifted out, and width 0 would shift by 32, which is undefined.
    const uint32_t reversed = (uint32_t{kReversed[value & 0xFF]} << 24) | (uint32_t{kReversed[(value >> 8) & 0xFF]} << 16) |
                              (uint32_t{kReversed[(value >> 16) & 0xFF]} << 8) | kReversed[value >> 24];
    return reversed >> (32 - width);
}

}  // namespace lumcrcmodels
