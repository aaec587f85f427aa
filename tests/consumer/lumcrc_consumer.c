/* Uses the installed liblumcrc alone: a catalogue model by name, in one call
 * and streamed. */
#include <stdio.h>

#include "lumcrc.h"

/* The exit code tells which step failed: 1 for the lookup, 2 for the one-call CRC, 3 for a
   streaming step and 4 for a wrong value. */
int main(void) {
    static const uint8_t digits[] = "123456789";
    LumCrcModel model;
    LumCrcState state;
    uint64_t once = 0, streamed = 0;
    if (lumcrc_model_by_name("crc-32c", &model) != lumcrcStatusOk) return 1;
    if (lumcrc_compute(&model, digits, 9, &once) != lumcrcStatusOk) return 2;
    /* Splitting the digits into 4 and 5 bytes makes the state carry the CRC from one update to the
       next. */
    if (lumcrc_start(&model, &state) != lumcrcStatusOk || lumcrc_update(&model, &state, digits, 4) != lumcrcStatusOk ||
        lumcrc_update(&model, &state, digits + 4, 5) != lumcrcStatusOk ||
        lumcrc_finish(&model, &state, &streamed) != lumcrcStatusOk) {
        return 3;
    }
    printf("CRC-32C = 0x%08lX of %lu catalogue models\n", (unsigned long)once, (unsigned long)lumcrc_catalogue_size());
    return once == 0xE3069283u && streamed == once ? 0 : 4;
}
