// The four fixed CRCs over whole bytes: one template, four parameter rows.
#include "crc_std/portable_crc.h"
#include "crc_std/std_crc.h"
#include "fold/fold.h"
#include "frame/arg_checks.h"
#include "lumee9.h"

namespace lum {
namespace {

// Up to 16 bytes, two table steps cost less than asking the query and folding
// (see docs/tuning.md#portable-short).
constexpr int32_t kLongestPortableOnly = 16;

// From 17 bytes on, out of line and reached by a jump: the short path, which
// the entry keeps inline, then saves no registers for it (see
// docs/tuning.md#noinline).
template <const StdCrc& crc>
[[gnu::noinline]] LumStatus longCrcOfBytes(const uint8_t* src, size_t n, uint32_t* crcOut) {
    if (clmulAllowed()) return fold::dispatchByWidth(src, n, simd::loadBigEndian(src), StdCrcKeys<crc>{}, crcOut);
    *crcOut = portableCrc<crc>(src, n, 0xFF, 0xFF);
    return lumStatusOk;
}

template <const StdCrc& crc>
LumStatus crcOfBytes(const uint8_t* src, int32_t len, uint32_t* crcOut) {
    if (const LumStatus status = checkBufferArgs(src, len, crcOut); status != lumStatusOk) return status;
    const size_t n = static_cast<size_t>(len);
    if (len > kLongestPortableOnly) return longCrcOfBytes<crc>(src, n, crcOut);
    *crcOut = shortPortableCrc<crc>(readShortMessage(src, n, 0xFF, 0xFF));
    return lumStatusOk;
}

}  // namespace
}  // namespace lum

extern "C" {

LUM_API LumStatus lumsCRC16_8u(const uint8_t* src, int32_t len, uint32_t* crcOut) {
    return lum::crcOfBytes<lum::kCrc16>(src, len, crcOut);
}
LUM_API LumStatus lumsCRC24a_8u(const uint8_t* src, int32_t len, uint32_t* crcOut) {
    return lum::crcOfBytes<lum::kCrc24a>(src, len, crcOut);
}
LUM_API LumStatus lumsCRC24b_8u(const uint8_t* src, int32_t len, uint32_t* crcOut) {
    return lum::crcOfBytes<lum::kCrc24b>(src, len, crcOut);
}
LUM_API LumStatus lumsCRC24c_8u(const uint8_t* src, int32_t len, uint32_t* crcOut) {
    return lum::crcOfBytes<lum::kCrc24c>(src, len, crcOut);
}

}  // extern "C"
