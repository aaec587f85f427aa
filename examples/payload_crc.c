/* The CRCs of 3GPP TS 38.212 section 5.1 over a payload of A bits, for any A.
 *
 * The bit-stream exports take whole bytes from the start of the source, most
 * significant bit first, and mask the first and the last byte; they never
 * shift bits into place. Zeros in front of a_0 leave a CRC without an initial
 * value unchanged, so the payload goes into ceil(A / 8) bytes right-aligned:
 * a_{A-1} is the least significant bit of the last byte, zeros fill the front
 * of the first, and bitLen is 8 times the byte count. The section's gCRC16 is
 * 0x11021, not the fixed CRC16's 0x11023: the generic CRC, over the same
 * bytes, computes it. The program checks each CRC at several A against the
 * section's own definition, bit by bit. */
#include <stdio.h>

#include "lumee9.h"

enum { kMaxBits = 200 };

typedef LumStatus (*BitCrc)(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst, int32_t dstBitOffset,
                            int32_t bitLen);

typedef struct Crc {
    const char* name;
    BitCrc bitExport;   /* null: the generic CRC over the same bytes */
    uint64_t poly;      /* g(D), its D^L term included */
    int width;          /* L */
} Crc;

/* a_0 .. a_{count-1}, one bit per element, into zeroed bytes, right-aligned; returns the byte count. */
static int32_t packRightAligned(const uint8_t* bits, int32_t count, uint8_t* bytes) {
    const int32_t byteCount = (count + 7) / 8;
    const int32_t zerosInFront = 8 * byteCount - count;
    int32_t k;
    for (k = 0; k < count; ++k) {
        const int32_t pos = zerosInFront + k; /* counted from the top bit of bytes[0] */
        bytes[pos / 8] |= (uint8_t)(bits[k] << (7 - pos % 8));
    }
    return byteCount;
}

/* Section 5.1's parity bits p_0 .. p_{L-1} as one number, p_0 the top bit:
 * the remainder of a_0 D^(A+L-1) + ... + a_{A-1} D^L divided by g(D). */
static uint32_t crcByDefinition(const uint8_t* bits, int32_t count, const Crc* crc) {
    const uint32_t mask = (uint32_t)((1ull << crc->width) - 1);
    uint32_t remainder = 0;
    int32_t k;
    for (k = 0; k < count; ++k) {
        const uint32_t feedback = ((remainder >> (crc->width - 1)) & 1u) ^ bits[k];
        remainder = (remainder << 1) & mask;
        if (feedback) remainder ^= (uint32_t)crc->poly & mask;
    }
    return remainder;
}

/* The library's CRC of the payload; the bit-stream exports write it least significant byte first. */
static int crcFromLibrary(const uint8_t* bits, int32_t count, const Crc* crc, uint32_t* value) {
    uint8_t bytes[(kMaxBits + 7) / 8] = {0};
    uint8_t out[4] = {0, 0, 0, 0};
    const int32_t byteCount = packRightAligned(bits, count, bytes);
    if (crc->bitExport == NULL) return lumsCRC_8u(bytes, byteCount, crc->poly, NULL, 0, value) == lumStatusOk;
    if (crc->bitExport(bytes, 0, out, 0, 8 * byteCount) != lumStatusOk) return 0;
    *value = (uint32_t)out[0] | (uint32_t)out[1] << 8 | (uint32_t)out[2] << 16;
    return 1;
}

int main(void) {
    static const Crc crcs[] = {{"gCRC16", NULL, 0x11021, 16},
                               {"gCRC24A", lumsCRC24a_1u, 0x1864CFB, 24},
                               {"gCRC24B", lumsCRC24b_1u, 0x1800063, 24},
                               {"gCRC24C", lumsCRC24c_1u, 0x1B2B117, 24}};
    /* Short payloads, a DCI-sized one, and long ones that take the folding path. */
    static const int32_t payloadBits[] = {1, 7, 12, 20, 39, 57, 100, 137, 199};
    uint8_t bits[kMaxBits];
    uint32_t state = 12345u;
    size_t i, j;
    int failures = 0;
    for (i = 0; i < sizeof(bits); ++i) {
        state = state * 1103515245u + 12345u;
        bits[i] = (uint8_t)(state >> 30 & 1u);
    }
    for (i = 0; i < sizeof(crcs) / sizeof(crcs[0]); ++i) {
        for (j = 0; j < sizeof(payloadBits) / sizeof(payloadBits[0]); ++j) {
            const int32_t count = payloadBits[j];
            const uint32_t expected = crcByDefinition(bits, count, &crcs[i]);
            uint32_t got = 0;
            const int ok = crcFromLibrary(bits, count, &crcs[i], &got) && got == expected;
            printf("%-7s A = %3d: 0x%06X%s\n", crcs[i].name, (int)count, (unsigned)got, ok ? "" : "  WRONG");
            if (!ok) ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
