/* Attaches CRC24A to a transport block and checks it at the receiver: the
 * CRC of a block followed by its own CRC is zero, and a flipped bit shows. */
#include <stdio.h>
#include <string.h>

#include "lumee9.h"

enum { kBlockBytes = 1056, kCrcBytes = 3 };

/* The CRC goes after the block, most significant byte first. */
static LumStatus attachCrc24a(uint8_t* block, int32_t len) {
    uint32_t crc = 0;
    const LumStatus status = lumsCRC24a_8u(block, len, &crc);
    if (status != lumStatusOk) return status;
    for (int i = 0; i < kCrcBytes; ++i) block[len + i] = (uint8_t)(crc >> (8 * (kCrcBytes - 1 - i)));
    return lumStatusOk;
}

/* 1 when the block with its attached CRC arrived intact. */
static int crcPasses(const uint8_t* received, int32_t lenWithCrc) {
    uint32_t remainder = 1;
    return lumsCRC24a_8u(received, lenWithCrc, &remainder) == lumStatusOk && remainder == 0;
}

int main(void) {
    static uint8_t block[kBlockBytes + kCrcBytes];
    for (int i = 0; i < kBlockBytes; ++i) block[i] = (uint8_t)(i * 7 + 3);
    if (attachCrc24a(block, kBlockBytes) != lumStatusOk) return 1;
    printf("transport block of %d bytes, CRC24A %02X %02X %02X attached\n", kBlockBytes, block[kBlockBytes],
           block[kBlockBytes + 1], block[kBlockBytes + 2]);

    const int intact = crcPasses(block, kBlockBytes + kCrcBytes);
    block[100] ^= 0x10; /* one bit flipped on the way */
    const int corrupted = crcPasses(block, kBlockBytes + kCrcBytes);
    printf("received intact: CRC %s; with one bit flipped: CRC %s\n", intact ? "passes" : "FAILS",
           corrupted ? "PASSES" : "fails");
    return intact && !corrupted ? 0 : 1;
}
