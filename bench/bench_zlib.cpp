// Peer: zlib's reflected CRC-32.
#include <zlib.h>

#include "throughput.h"

namespace {

// Times zlib through crc32_z, which takes a size_t length; the unsigned long result fits 32 bits.
uint32_t crc32(const uint8_t* data, size_t len) { return static_cast<uint32_t>(crc32_z(0, data, len)); }

const bool kRegistered = lumbench::registered([] { lumbench::registerCrc<crc32>("zlib_crc32"); });

}  // namespace
