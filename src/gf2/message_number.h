// Message bytes as the number they stand for, the first byte most
// significant: the polynomial of a run of message bits, read without
// touching a byte outside the run. Scalar, for every path.
#pragma once

// Tuning: the readers are always_inline, so that a short message costs no call
// (docs/tuning.md#always-inline).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gf2/instruction_set.h"

namespace lum::inline LUM_ISA {

// kBytes (1 to 8) bytes from p as a big-endian number, in one read.
template <size_t kBytes>
uint64_t readBigEndian(const uint8_t* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, kBytes);
    return __builtin_bswap64(word) >> (64 - 8 * kBytes);
}

// kBytes (1 to 8) bytes from p as a little-endian number, in one read.
template <size_t kBytes>
uint64_t readLittleEndian(const uint8_t* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, kBytes);
    return word;
}

// The len (< 8) bytes at p as one number, p[0] most significant. Read in at
// most three pieces that cover exactly p[0..len): 2, 1 and 4 bytes in address
// order, each when its bit of len is set, a piece starting where the smaller
// ones before it end. The pieces go straight into registers: no narrow stores
// are reloaded as one wide value, which would stall the load.
[[gnu::always_inline]] inline uint64_t readShortNumber(const uint8_t* p, size_t len) {
    uint64_t head = 0;  // the pieces ahead of the 8-byte one: at most 7 bytes
    if (len & 2) head = readBigEndian<2>(p);
    if (len & 1) head = (head << 8) | readBigEndian<1>(p + (len & 2));
    if (len & 4) head = (head << 32) | readBigEndian<4>(p + (len & 3));
    return head;
}

// The count (1 to 8) bytes at p as one number, p[0] most significant.
[[gnu::always_inline]] inline uint64_t readNumber(const uint8_t* p, size_t count) {
    return count == 8 ? readBigEndian<8>(p) : readShortNumber(p, count);
}

// AND-mask for a number of `bytes` bytes: `first` on its top byte.
constexpr uint64_t topByteMask(uint8_t first, size_t bytes) {
    return ~(static_cast<uint64_t>(static_cast<uint8_t>(~first)) << (8 * (bytes - 1)));
}
static_assert(topByteMask(0xF0, 3) == 0xFFFFFFFFFFF0FFFFu && topByteMask(0xFF, 8) == ~uint64_t{0});

// The head (1 to 8) bytes at src as one number, `first` on the top byte.
inline uint64_t leadingNumber(const uint8_t* src, size_t head, uint8_t first) {
    return readNumber(src, head) & topByteMask(first, head);
}

// 1 to 16 message bytes as the number M = high * x^64 + low, the first byte
// masked with `first` and the last with `last`: the one reader of a short
// message of the fixed CRCs, for the portable and the carry-less path alike.
// Up to 8 bytes low holds them all and high is 0; else low holds the last
// eight. A caller may read them before the feature query and keep only the
// two words across its call.
struct ShortMessage {
    uint64_t high;
    uint64_t low;
    bool oneWord;  // n <= 8
};

[[gnu::always_inline]] inline ShortMessage readShortMessage(const uint8_t* src, size_t n, uint8_t first, uint8_t last) {
    if (n <= 8) return {0, leadingNumber(src, n, first) & topByteMask(last, 1), true};
    return {leadingNumber(src, n - 8, first), readBigEndian<8>(src + n - 8) & topByteMask(last, 1), false};
}

}  // namespace lum::inline LUM_ISA
