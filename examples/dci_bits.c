/* CRC24C of a 39-bit DCI payload with the bit-stream export, placed in the
 * same buffer right behind the payload, and checked at the receiver. The
 * payload is the buffer's bit positions 0 to 38, as the export numbers them;
 * for 3GPP TS 38.212's own bit order, a_0 first, see payload_crc.c.
 *
 * Bit position p of a buffer is bit p % 8 of byte p / 8, bit 0 the least
 * significant. The export takes the first ceil(bitLen / 8) bytes, keeps the
 * low bitLen % 8 bits of the last one, and computes the CRC over the bytes
 * most significant bit first. It places CRC bit j at position dstBitOffset + j,
 * ORing into the first and the last byte it touches. */
#include <stdio.h>
#include <string.h>

#include "lumee9.h"

enum { kPayloadBits = 39, kCrcBits = 24 };

/* The bits at positions pos to pos + count - 1, bit pos lowest. */
static uint32_t fieldAt(const uint8_t* buffer, int pos, int count) {
    uint32_t value = 0;
    for (int j = count - 1; j >= 0; --j) value = value << 1 | ((buffer[(pos + j) / 8] >> ((pos + j) % 8)) & 1u);
    return value;
}

int main(void) {
    /* Payload at positions 0..38, CRC to follow at 39..62; bit 39 must start as zero. */
    uint8_t frame[8] = {0x5A, 0xC3, 0x0F, 0x81, 0x66, 0, 0, 0};
    frame[kPayloadBits / 8] &= (uint8_t)((1u << (kPayloadBits % 8)) - 1);

    /* frame + 4 holds position 32; 39 is bit 7 from there. */
    const int32_t crcByte = kPayloadBits / 8, crcBitOffset = kPayloadBits % 8;
    if (lumsCRC24c_1u(frame, 0, frame + crcByte, crcBitOffset, kPayloadBits) != lumStatusOk) return 1;
    const uint32_t sent = fieldAt(frame, kPayloadBits, kCrcBits);
    printf("DCI payload of %d bits, CRC24C 0x%06X at bits %d..%d\n", kPayloadBits, (unsigned)sent, kPayloadBits,
           kPayloadBits + kCrcBits - 1);

    /* The byte export gives the same CRC over the payload bytes with the CRC's
     * first bit, now in bit 7 of the last one, masked off again. */
    uint8_t payload[kPayloadBits / 8 + 1];
    memcpy(payload, frame, sizeof(payload));
    payload[crcByte] &= (uint8_t)((1u << crcBitOffset) - 1);
    uint32_t fromBytes = 0;
    if (lumsCRC24c_8u(payload, sizeof(payload), &fromBytes) != lumStatusOk) return 1;

    /* The receiver recomputes over the received payload bits into a zeroed field. */
    uint8_t check[4] = {0};
    if (lumsCRC24c_1u(frame, 0, check, crcBitOffset, kPayloadBits) != lumStatusOk) return 1;
    const uint32_t received = fieldAt(check, crcBitOffset, kCrcBits);
    printf("receiver's CRC 0x%06X: %s; byte export over the masked bytes: 0x%06X\n", (unsigned)received,
           received == sent ? "match" : "MISMATCH", (unsigned)fromBytes);
    return received == sent && fromBytes == sent ? 0 : 1;
}
