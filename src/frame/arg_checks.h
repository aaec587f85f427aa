// Argument checks shared by the exports, in the library's fixed order:
// pointers in parameter order, then the length, then bit offsets; and the
// question every fixed CRC asks once its arguments have passed.
#pragma once

#include <cstdint>

#include "lumcore.h"
#include "lumee9.h"

namespace lum {

// Whether the carry-less path may run: asked of the core library at every
// call, the answer never kept here.
inline bool clmulAllowed() { return ownGetFeature(lumFeatureClmul) != 0; }

inline LumStatus checkPointers(const void* first, const void* second) {
    return (first == nullptr || second == nullptr) ? lumStatusNullPointer : lumStatusOk;
}

inline LumStatus checkLength(int32_t len) { return len < 1 ? lumStatusBadLength : lumStatusOk; }

// Pointers and length of a byte-buffer call with one result pointer.
inline LumStatus checkBufferArgs(const void* src, int32_t len, const void* out) {
    const LumStatus pointers = checkPointers(src, out);
    return pointers != lumStatusOk ? pointers : checkLength(len);
}

// A bit-stream CRC lands in dst[0]..dst[k] (k = width / 8), so its field may
// start at most one byte in; a larger shift would drop CRC bits.
inline constexpr int32_t kLargestDstBitShift = 8;

// Both offsets must be non-negative; the destination's also has to keep the whole CRC.
inline LumStatus checkBitOffsets(int32_t srcBitOffset, int32_t dstBitOffset) {
    if (srcBitOffset < 0 || dstBitOffset < 0) return lumStatusBadOffset;
    return dstBitOffset % 32 > kLargestDstBitShift ? lumStatusBadOffset : lumStatusOk;
}

// Pointers, length and offsets of a bit-stream call.
inline LumStatus checkBitStreamArgs(const void* src, int32_t srcBitOffset, const void* dst, int32_t dstBitOffset,
                                    int32_t bitLen) {
    const LumStatus buffers = checkBufferArgs(src, bitLen, dst);
    return buffers != lumStatusOk ? buffers : checkBitOffsets(srcBitOffset, dstBitOffset);
}

}  // namespace lum
