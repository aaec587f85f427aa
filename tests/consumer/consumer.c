/* Uses the installed library: a fixed CRC, the generic CRC with its table, the version. */
#include <stdio.h>

#include "lumee9.h"

int main(void) {
    static const uint8_t digits[] = "123456789";
    uint32_t crc24a = 0, cdma2000 = 0;
    LumCRCOptPoly table;
    if (lumsCRC24a_8u(digits, 9, &crc24a) != lumStatusOk) return 1;
    if (lumsGenCRCOptPoly_8u(0x1C867, &table) != lumStatusOk) return 1;
    if (lumsCRC_8u(digits, 9, 0x1C867, &table, 0xFFFF, &cdma2000) != lumStatusOk) return 1;
    printf("%s %s: CRC24A 0x%06X, CRC-16/CDMA2000 0x%04X\n", lumeGetLibVersion()->libraryName,
           lumeGetLibVersion()->versionText, (unsigned)crc24a, (unsigned)cdma2000);
    return crc24a == 0xCDE703 && cdma2000 == 0x4C06 ? 0 : 1;
}
