/* The yardstick of measure_read.sh: a plain read loop over a file, 1 MiB at
 * a time. With a model name, each buffer read also goes through
 * lumcrc_update on the same thread: reading and computing one after the other. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "lumcrc.h"

enum { kBufferSize = 1 << 20 };

/* At a page boundary, as the tool reads: 16 bytes past one, the kernel's copy
 * ran at a fifth of the speed on Zen 3. */
static unsigned char buffer[kBufferSize] __attribute__((aligned(4096)));

int main(int argc, char** argv) {
    LumCrcModel model;
    LumCrcState state;
    LumCrcValue crc = {0, 0};
    unsigned long long total = 0;
    ssize_t got;
    int fd;
    if (argc < 2 || argc > 3) {
        fputs("usage: lumcrc_read_loop FILE [MODEL]\n", stderr);
        return 2;
    }
    if (argc == 3 &&
        (lumcrc_model_by_name(argv[2], &model) != lumcrcStatusOk || lumcrc_start(&model, &state) != lumcrcStatusOk)) {
        fprintf(stderr, "lumcrc_read_loop: unknown model '%s'\n", argv[2]);
        return 2;
    }
    fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        total += (unsigned long long)got;
        if (argc == 3) lumcrc_update(&model, &state, buffer, (size_t)got);
    }
    if (got < 0) {
        perror(argv[1]);
        return 1;
    }
    close(fd);
    if (argc == 3) lumcrc_finish_wide(&model, &state, &crc);
    /* Printed, so that no compiler may leave the work out. */
    printf("%llu bytes, crc %llx\n", total, (unsigned long long)crc.low);
    return 0;
}
