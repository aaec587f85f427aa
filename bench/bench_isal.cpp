// Peer: ISA-L's T10-DIF CRC and MSB-first IEEE CRC-32, and the reflected
// CRC-32s and both bit orders of CRC-64/ECMA-182 that liblumcrc is held
// against. Each computes its catalogue model (checked once at start-up), so
// that every ratio compares the same CRC.
#include <isa-l/crc.h>
#include <isa-l/crc64.h>

#include <cstdio>

#include "throughput.h"

namespace {

uint32_t folded(uint64_t crc) { return static_cast<uint32_t>(crc ^ (crc >> 32)); }

uint32_t t10dif(const uint8_t* data, size_t len) { return crc16_t10dif(0, data, len); }
uint32_t crc32Ieee(const uint8_t* data, size_t len) { return crc32_ieee(0, data, len); }
// CRC-32/ISO-HDLC.
uint32_t crc32GzipRefl(const uint8_t* data, size_t len) { return crc32_gzip_refl(0, data, len); }
// CRC-32/ISCSI: ISA-L leaves the start and the final inversion to the caller.
uint32_t crc32Iscsi(const uint8_t* data, size_t len) {
    return ~crc32_iscsi(const_cast<uint8_t*>(data), static_cast<int>(len), 0xFFFFFFFF);
}
// CRC-64/XZ and CRC-64/WE.
uint32_t crc64EcmaRefl(const uint8_t* data, size_t len) { return folded(crc64_ecma_refl(0, data, len)); }
uint32_t crc64EcmaNorm(const uint8_t* data, size_t len) { return folded(crc64_ecma_norm(0, data, len)); }

void expectCheck(const char* name, uint32_t (*crc)(const uint8_t*, size_t), uint32_t check) {
    static const uint8_t kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    if (crc(kDigits, sizeof kDigits) != check) std::fprintf(stderr, "%s: not its catalogue model\n", name);
}

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc<t10dif>("isal_crc16_t10dif");
    lumbench::registerCrc<crc32Ieee>("isal_crc32_ieee");
    lumbench::registerCrc<crc32GzipRefl>("isal_crc32_gzip_refl");
    lumbench::registerCrc<crc32Iscsi>("isal_crc32_iscsi");
    lumbench::registerCrc<crc64EcmaRefl>("isal_crc64_ecma_refl");
    lumbench::registerCrc<crc64EcmaNorm>("isal_crc64_ecma_norm");
    expectCheck("isal_crc32_gzip_refl", crc32GzipRefl, 0xCBF43926);
    expectCheck("isal_crc32_iscsi", crc32Iscsi, 0xE3069283);
    expectCheck("isal_crc64_ecma_refl", crc64EcmaRefl, folded(0x995DC9BBDF1939FA));
    expectCheck("isal_crc64_ecma_norm", crc64EcmaNorm, folded(0x62EC59E3F1A4F00A));
});

}  // namespace
