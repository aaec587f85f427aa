// Peer: ISA-L's T10-DIF CRC and its MSB-first IEEE CRC-32.
#include <isa-l/crc.h>

#include "throughput.h"

namespace {

uint32_t t10dif(const uint8_t* data, size_t len) { return crc16_t10dif(0, data, len); }
uint32_t crc32Ieee(const uint8_t* data, size_t len) { return crc32_ieee(0, data, len); }

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc<t10dif>("isal_crc16_t10dif");
    lumbench::registerCrc<crc32Ieee>("isal_crc32_ieee");
});

}  // namespace
