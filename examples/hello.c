/* Prints the library's version and the four fixed CRCs of "123456789". */
#include <stdio.h>

#include "lumee9.h"

/* Runs the byte exports through one function-pointer table and exits with status 1 at the first
   that fails. */
typedef LumStatus (*ByteCrc)(const uint8_t*, int32_t, uint32_t*);

int main(void) {
    static const uint8_t digits[] = "123456789";
    const char* names[] = {"CRC16", "CRC24A", "CRC24B", "CRC24C"};
    const ByteCrc crcs[] = {lumsCRC16_8u, lumsCRC24a_8u, lumsCRC24b_8u, lumsCRC24c_8u};
    const LumLibraryVersion* version = lumeGetLibVersion();
    printf("%s %s, built %s\n", version->libraryName, version->versionText, version->buildDateText);
    for (int i = 0; i < 4; ++i) {
        uint32_t crc = 0;
        /* Length 9, not sizeof(digits), which is 10: the terminating NUL must stay out of the CRC. */
        if (crcs[i](digits, 9, &crc) != lumStatusOk) return 1;
        printf("%-7s 0x%06X  \"123456789\"\n", names[i], (unsigned)crc);
    }
    return 0;
}
