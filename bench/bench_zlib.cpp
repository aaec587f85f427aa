// Peer: zlib's reflected CRC-32.
#include <zlib.h>

#include "throughput.h"

namespace {

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc("zlib_crc32", [](const uint8_t* data, size_t len) -> uint32_t {
        return static_cast<uint32_t>(crc32_z(0, data, len));
    });
});

}  // namespace
