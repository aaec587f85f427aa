/* The public headers in every C and C++ standard a caller may use: this
 * program compiles as strict C90 (C89) to C17 and, through header_check.cpp, as
 * C++98 to C++20, and calls both libraries. */
#include <stdio.h>
#include <string.h>

#include "lumcrc.h"
#include "lumee9.h"

int main(void) {
    const LumLibraryVersion* version = lumeGetLibVersion();
    static const uint8_t digits[] = "123456789";
    uint32_t crc = 0;
    LumStatus status = lumsCRC24a_8u(digits, 9, &crc);
    LumCrcModel model;
    uint64_t crc32 = 0;
    if (lumcrc_model_by_name("CRC-32/ISO-HDLC", &model) != lumcrcStatusOk) return 3;
    if (lumcrc_compute(&model, digits, 9, &crc32) != lumcrcStatusOk || crc32 != 0xCBF43926u) return 4;
    if (version == NULL || strcmp(version->targetCode, "e9") != 0) return 1;
    if (status != lumStatusOk || crc != 0xCDE703u) return 2;
    printf("%s %s: CRC24A = 0x%06X\n", version->libraryName, version->versionText, (unsigned)crc);
    return 0;
}
