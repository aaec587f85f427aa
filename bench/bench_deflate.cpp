// Peer: libdeflate's reflected CRC-32.
#include <libdeflate.h>

#include "throughput.h"

namespace {

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc("libdeflate_crc32", [](const uint8_t* data, size_t len) -> uint32_t {
        return libdeflate_crc32(0, data, len);
    });
});

}  // namespace
