// Peer: libdeflate's reflected CRC-32.
#include <libdeflate.h>

#include "throughput.h"

namespace {

// Times libdeflate on the default message lengths, each call starting afresh from CRC 0.
uint32_t crc32(const uint8_t* data, size_t len) { return libdeflate_crc32(0, data, len); }

const bool kRegistered = lumbench::registered([] { lumbench::registerCrc<crc32>("libdeflate_crc32"); });

}  // namespace
