// Argument checks shared by the exports, in the library's fixed order:
// pointers in parameter order, then the length, then bit offsets.
#pragma once

#include <cstdint>

#include "lumee9.h"

namespace lum {

inline LumStatus checkPointers(const void* first, const void* second) {
    return (first == nullptr || second == nullptr) ? lumStatusNullPointer : lumStatusOk;
}

inline LumStatus checkLength(int32_t len) { return len < 1 ? lumStatusBadLength : lumStatusOk; }

// Pointers and length of a byte-buffer call with one result pointer.
inline LumStatus checkBufferArgs(const void* src, int32_t len, const void* out) {
    const LumStatus pointers = checkPointers(src, out);
    return pointers != lumStatusOk ? pointers : checkLength(len);
}

}  // namespace lum
