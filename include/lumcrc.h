/* lumcrc: every CRC of the parametrised form (width, poly, init, refin, refout,
 * xorout), by catalogue name or by its parameters, over bytes or bit runs,
 * in one call or streamed; combining and codeword checks.
 * Plain C interface: C99 and C++98 on. No heap, no state: every call works on
 * the caller's records alone and may run on any number of threads at once.
 * Every call checks its arguments first; a call that fails writes nothing.
 * A source pointer may be null when its length is 0. */
#ifndef LUMCRC_H
#define LUMCRC_H

#include <stddef.h>
#include <stdint.h>

/* LUMCRC_STATIC: the static library, whose callers must not ask for dllimport. */
#if defined(_WIN32) && defined(LUMCRC_STATIC)
#  define LUMCRC_API
#elif defined(_WIN32)
#  if defined(LUMCRC_BUILDING)
#    define LUMCRC_API __declspec(dllexport)
#  else
#    define LUMCRC_API __declspec(dllimport)
#  endif
#else
#  define LUMCRC_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Zero is success; negative values are errors, and nothing was written. */
typedef int32_t LumCrcStatus;

enum {
    lumcrcStatusOk = 0,
    lumcrcStatusNullPointer = -1,  /* a pointer argument is null */
    lumcrcStatusBadWidth = -2,     /* width not 1 to 64, or a wide model where a 64-bit value was asked */
    lumcrcStatusBadParameter = -3, /* poly, init, xorout or a CRC has bits at or above the width */
    lumcrcStatusUnknownName = -4,  /* no catalogue model has this name or alias */
    lumcrcStatusBadModel = -5,     /* the record was not filled by lumcrc_model_by_name or _by_parameters */
    lumcrcStatusBadIndex = -6,     /* catalogue index at or beyond lumcrc_catalogue_size() */
    lumcrcStatusBadLength = -7,    /* a codeword shorter than its CRC */
    lumcrcStatusBadBitOrder = -8   /* a bit-count CRC of a reflected (refin) model */
};

/* A CRC-sized value: the low 64 bits, and the bits from 64 up (zero for every
 * model of width 64 or less; CRC-82/DARC is the only wider one). */
typedef struct LumCrcValue {
    uint64_t low;
    uint64_t high;
} LumCrcValue;

/* A CRC model, filled by lumcrc_model_by_name or lumcrc_model_by_parameters
 * and read by every computing call, which never derives anything itself.
 * Caller-owned plain data of a fixed size (2416 bytes): copy and share it
 * freely. The parameters are readable; the fields marked opaque are keys
 * whose layout belongs to the library and changes only with its ABI number. */
typedef struct LumCrcModel {
    uint32_t tag;        /* opaque: marks a record that this library filled */
    uint32_t width;      /* 1 to 64; 82 for CRC-82/DARC */
    uint8_t refin;       /* 1: each input byte is taken least significant bit first */
    uint8_t refout;      /* 1: the register is reflected before the final XOR */
    uint8_t reserved[6]; /* zero */
    LumCrcValue poly;    /* without its top term x^width, as the catalogue writes it */
    LumCrcValue init;    /* the register's start, unreflected */
    LumCrcValue xorout;  /* XORed into the (reflected, if refout) register at the end */
    LumCrcValue residue; /* the register after an error-free codeword, before xorout (reflected if refout) */
    LumCrcValue start;   /* opaque: the register's start in the computing form */
    LumCrcValue stepPoly; /* opaque: the polynomial in the computing form */
    uint64_t table[256]; /* opaque: one input byte's step, in the model's bit order */
    uint64_t foldKeys[32]; /* opaque: the carry-less folding keys (23 used, the rest zero) */
} LumCrcModel;

/* A CRC in progress: lumcrc_start, lumcrc_update any number of times,
 * lumcrc_finish. Opaque; plain data, so a copy continues independently. */
typedef struct LumCrcState {
    uint64_t low;
    uint64_t high;
} LumCrcState;

/* One model of the compiled-in catalogue: every width of the public catalogue
 * of parametrised CRC algorithms (3 to 82 bits), CRC-64/NVME and the CRCs of
 * 3GPP TS 38.212. CRC-82/DARC, the one model wider than 64 bits, runs one bit
 * at a time: use it through lumcrc_compute_wide and lumcrc_finish_wide. */
typedef struct LumCrcCatalogueEntry {
    const char* name;    /* e.g. "CRC-32/ISO-HDLC" */
    const char* aliases; /* other names, comma-separated (crc32, crc32b and crc32c among them); "" when none */
    uint32_t width;
    uint8_t refin;
    uint8_t refout;
    uint8_t reserved[2];
    LumCrcValue poly;    /* without its top term */
    LumCrcValue init;
    LumCrcValue xorout;
    LumCrcValue check;   /* the CRC of the nine ASCII digits "123456789" */
    LumCrcValue residue; /* the register after an error-free codeword, before xorout (reflected if refout) */
} LumCrcCatalogueEntry;

#if defined(__cplusplus) && (__cplusplus >= 201103L || defined(_MSC_VER))
#  define LUMCRC_STATIC_ASSERT(cond, name) static_assert(cond, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define LUMCRC_STATIC_ASSERT(cond, name) _Static_assert(cond, #name)
#else
#  define LUMCRC_STATIC_ASSERT(cond, name) typedef char lumcrcAssert_##name[(cond) ? 1 : -1]
#endif
LUMCRC_STATIC_ASSERT(sizeof(LumCrcValue) == 16, valueSize);
LUMCRC_STATIC_ASSERT(offsetof(LumCrcModel, poly) == 16, modelPolyOffset);
LUMCRC_STATIC_ASSERT(offsetof(LumCrcModel, table) == 112, modelTableOffset);
LUMCRC_STATIC_ASSERT(sizeof(LumCrcModel) == 2416, modelSize);
LUMCRC_STATIC_ASSERT(sizeof(LumCrcState) == 16, stateSize);
#undef LUMCRC_STATIC_ASSERT

/* The catalogue model with this name or alias, in any case. */
LUMCRC_API LumCrcStatus lumcrc_model_by_name(const char* name, LumCrcModel* model);

/* A model by its parameters: width 1 to 64; poly (without its top term),
 * init and xorout below 2^width; refin and refout 0 or 1 (any nonzero is 1). */
LUMCRC_API LumCrcStatus lumcrc_model_by_parameters(uint32_t width, uint64_t poly, uint64_t init, int refin,
                                                   int refout, uint64_t xorout, LumCrcModel* model);

/* The CRC of len bytes (len may be 0: the empty message's CRC). Width 1 to 64. */
LUMCRC_API LumCrcStatus lumcrc_compute(const LumCrcModel* model, const uint8_t* src, size_t len, uint64_t* crc);

/* The same for a model of any width, CRC-82/DARC included. */
LUMCRC_API LumCrcStatus lumcrc_compute_wide(const LumCrcModel* model, const uint8_t* src, size_t len,
                                            LumCrcValue* crc);

/* The CRC of the first bitLen bits of src, each byte most significant bit
 * first, without padding (the 38.212 way: the A bits of a payload). The last
 * byte's bits after the run are ignored. MSB-first (refin 0) models of width
 * 1 to 64 only. */
LUMCRC_API LumCrcStatus lumcrc_compute_bits(const LumCrcModel* model, const uint8_t* src, size_t bitLen,
                                            uint64_t* crc);

/* Streaming: start, update any number of times (len may be 0), finish. */
LUMCRC_API LumCrcStatus lumcrc_start(const LumCrcModel* model, LumCrcState* state);
LUMCRC_API LumCrcStatus lumcrc_update(const LumCrcModel* model, LumCrcState* state, const uint8_t* src,
                                      size_t len);
/* The CRC of everything updated since the start; the state stays usable. */
LUMCRC_API LumCrcStatus lumcrc_finish(const LumCrcModel* model, const LumCrcState* state, uint64_t* crc);
LUMCRC_API LumCrcStatus lumcrc_finish_wide(const LumCrcModel* model, const LumCrcState* state, LumCrcValue* crc);

/* The CRC of A followed by B from the CRC of A, the CRC of B and the length
 * of B in bytes, in O(log lenB) steps. Width 1 to 64. */
LUMCRC_API LumCrcStatus lumcrc_combine(const LumCrcModel* model, uint64_t crcA, uint64_t crcB, uint64_t lenB,
                                       uint64_t* crcAB);

/* Whether len bytes are a codeword: a message followed by its CRC in
 * ceil(width / 8) bytes, big-endian for MSB-first (refin 0) models and
 * little-endian for reflected ones, the CRC in the low width bits. The
 * register after the message and the CRC's width bits is compared with the
 * model's residue. *valid gets 1 or 0. Width 1 to 64. */
LUMCRC_API LumCrcStatus lumcrc_check_codeword(const LumCrcModel* model, const uint8_t* codeword, size_t len,
                                              int* valid);

/* The catalogue: its number of models, and each by index (0 to size - 1). */
LUMCRC_API size_t lumcrc_catalogue_size(void);
LUMCRC_API LumCrcStatus lumcrc_catalogue_entry(size_t index, LumCrcCatalogueEntry* entry);

#ifdef __cplusplus
}
#endif

#endif /* LUMCRC_H */
