// Message bytes as the number they stand for, the first byte most
// significant: the polynomial of a run of message bits, read without
// touching a byte outside the run. Scalar, for every path.
#pragma once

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

}  // namespace lum::inline LUM_ISA
