/* Uses the installed core library alone: its answer is 0 or 1 on any machine. */
#include <stdio.h>

#include "lumcore.h"

int main(void) {
    const int32_t clmul = ownGetFeature(lumFeatureClmul);
    printf("carry-less multiplication %s\n", clmul ? "available" : "not available");
    return clmul == 0 || clmul == 1 ? 0 : 1;
}
