// Peer: ISA-L's T10-DIF CRC and its MSB-first IEEE CRC-32.
#include <isa-l/crc.h>

#include "throughput.h"

namespace {

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc("isal_crc16_t10dif", [](const uint8_t* data, size_t len) -> uint32_t {
        return crc16_t10dif(0, data, len);
    });
    lumbench::registerCrc("isal_crc32_ieee", [](const uint8_t* data, size_t len) -> uint32_t {
        return crc32_ieee(0, data, len);
    });
});

}  // namespace
