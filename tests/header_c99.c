/* The public header compiles as strict C99; a C caller can use it. */
#include <stdio.h>
#include <string.h>

#include "lumee9.h"

int main(void) {
    const LumLibraryVersion* version = lumeGetLibVersion();
    static const uint8_t digits[] = "123456789";
    uint32_t crc = 0;
    LumStatus status = lumsCRC24a_8u(digits, 9, &crc);
    if (version == NULL || strcmp(version->targetCode, "e9") != 0) return 1;
    if (status != lumStatusOk || crc != 0xCDE703u) return 2;
    printf("%s %s: CRC24A = 0x%06X\n", version->libraryName, version->versionText, (unsigned)crc);
    return 0;
}
