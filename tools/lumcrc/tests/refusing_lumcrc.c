/* For the tool's tests, preloaded: liblumcrc with one call refusing. The call
 * that LUMCRC_REFUSE names returns lumcrcStatusBadModel and writes nothing;
 * every other goes on to the library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include "lumcrc.h"

static int refuses(const char* call) {
    const char* refused = getenv("LUMCRC_REFUSE");
    return refused != NULL && strcmp(refused, call) == 0;
}

/* The library's own function of this name, after this one in the search order. */
static void nextCall(const char* name, void* fn, size_t size) {
    void* found = dlsym(RTLD_NEXT, name);
    memcpy(fn, &found, size);  /* ISO C has no cast from an object pointer to a function pointer */
}

#define PASS_ON(call, ...)                            \
    call##_fn next;                                   \
    if (refuses(#call)) return lumcrcStatusBadModel;  \
    nextCall(#call, &next, sizeof next);              \
    return next(__VA_ARGS__)

typedef LumCrcStatus (*lumcrc_model_by_name_fn)(const char*, LumCrcModel*);
typedef LumCrcStatus (*lumcrc_update_fn)(const LumCrcModel*, LumCrcState*, const uint8_t*, size_t);
typedef LumCrcStatus (*lumcrc_combine_fn)(const LumCrcModel*, uint64_t, uint64_t, uint64_t, uint64_t*);
typedef LumCrcStatus (*lumcrc_compute_wide_fn)(const LumCrcModel*, const uint8_t*, size_t, LumCrcValue*);
typedef LumCrcStatus (*lumcrc_compute_bits_fn)(const LumCrcModel*, const uint8_t*, size_t, uint64_t*);

LumCrcStatus lumcrc_model_by_name(const char* name, LumCrcModel* model) { PASS_ON(lumcrc_model_by_name, name, model); }

LumCrcStatus lumcrc_update(const LumCrcModel* model, LumCrcState* state, const uint8_t* src, size_t len) {
    PASS_ON(lumcrc_update, model, state, src, len);
}

LumCrcStatus lumcrc_combine(const LumCrcModel* model, uint64_t crcA, uint64_t crcB, uint64_t lenB, uint64_t* crcAB) {
    PASS_ON(lumcrc_combine, model, crcA, crcB, lenB, crcAB);
}

LumCrcStatus lumcrc_compute_wide(const LumCrcModel* model, const uint8_t* src, size_t len, LumCrcValue* crc) {
    PASS_ON(lumcrc_compute_wide, model, src, len, crc);
}

LumCrcStatus lumcrc_compute_bits(const LumCrcModel* model, const uint8_t* src, size_t bitLen, uint64_t* crc) {
    PASS_ON(lumcrc_compute_bits, model, src, bitLen, crc);
}
