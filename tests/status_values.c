/* The status values as numbers: a caller built against an older header
 * compares what the library returns with these, so each name must keep its
 * number, and a call that fails its way must return that number. */
#include <stdio.h>

#include "lumee9.h"

static const uint8_t digits[] = "123456789";

static LumStatus ok(void) {
    uint32_t crc = 0;
    return lumsCRC24a_8u(digits, 9, &crc);
}
static LumStatus tableMismatch(void) {
    LumCRCOptPoly record;
    uint32_t crc = 0;
    if (lumsGenCRCOptPoly_8u(0x1ABCDE1, &record) != 0) return 1;
    return lumsCRC_8u(digits, 9, 0x1ABCDE3, &record, 0, &crc);
}
static LumStatus badLength(void) {
    uint32_t crc = 0;
    return lumsCRC16_8u(digits, 0, &crc);
}
static LumStatus nullPointer(void) { return lumsCRC24b_8u(digits, 9, NULL); }
static LumStatus badOffset(void) {
    uint8_t dst[4] = {0};
    return lumsCRC24c_1u(digits, 0, dst, 9, 72);
}
static LumStatus badCrcWidth(void) {
    LumCRCOptPoly record;
    return lumsGenCRCOptPoly_8u(0x10000B, &record);
}
static LumStatus noTableWarning(void) {
    uint32_t crc = 0;
    return lumsCRC_8u(digits, 9, 0x1000000AF, NULL, 0, &crc);
}

struct StatusValue {
    const char* name;
    LumStatus named; /* the header's constant */
    long number;     /* what callers have compiled in */
    LumStatus (*call)(void);
};

static const struct StatusValue statusValues[] = {
    {"lumStatusOk", lumStatusOk, 0, ok},
    {"lumStatusTableMismatch", lumStatusTableMismatch, -5, tableMismatch},
    {"lumStatusBadLength", lumStatusBadLength, -6, badLength},
    {"lumStatusNullPointer", lumStatusNullPointer, -8, nullPointer},
    {"lumStatusBadOffset", lumStatusBadOffset, -32, badOffset},
    {"lumStatusBadCrcWidth", lumStatusBadCrcWidth, -228, badCrcWidth},
    {"lumStatusNoTableWarning", lumStatusNoTableWarning, 53, noTableWarning},
};

int main(void) {
    int failures = 0;
    size_t i;
    for (i = 0; i < sizeof statusValues / sizeof statusValues[0]; ++i) {
        const struct StatusValue* s = &statusValues[i];
        const LumStatus returned = s->call();
        if (s->named != s->number || returned != s->number) {
            printf("%s: expected %ld, the header says %ld and the library returned %ld\n", s->name, s->number,
                   (long)s->named, (long)returned);
            ++failures;
        }
    }
    if (sizeof(LumStatus) != 4 || (LumStatus)-1 > 0) {
        printf("LumStatus is not a signed 32-bit integer\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
