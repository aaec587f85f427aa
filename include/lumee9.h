/* lumee9: MSB-first CRCs for 5G/LTE (CRC16, CRC24A/B/C), T10-DIF and any
 * polynomial of width 8, 16, 24 or 32. Plain C interface: C89 to C17, C++98 on. */
#ifndef LUMEE9_H
#define LUMEE9_H

#include <stddef.h>
#include <stdint.h>

/* LUMEE9_STATIC: the static library, whose callers must not ask for dllimport. */
#if defined(_WIN32) && defined(LUMEE9_STATIC)
#  define LUM_API
#elif defined(_WIN32)
#  if defined(LUMEE9_BUILDING)
#    define LUM_API __declspec(dllexport)
#  else
#    define LUM_API __declspec(dllimport)
#  endif
#else
#  define LUM_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Zero is success, negative values are errors (nothing was written),
 * positive values are warnings that come with a stored result. */
typedef int32_t LumStatus;

enum {
    lumStatusOk = 0,
    lumStatusTableMismatch = -5,   /* the table was made for another polynomial */
    lumStatusBadLength = -6,       /* length below 1 (bytes or bits) */
    lumStatusNullPointer = -8,     /* a required pointer is null */
    lumStatusBadOffset = -32,      /* a bit offset is negative or cannot be honoured */
    lumStatusBadCrcWidth = -228,   /* polynomial degree is not 8, 16, 24 or 32 */
    lumStatusNoTableWarning = 53   /* CRC stored, computed without a table */
};

/* The build's version record; constant for the life of the loaded library. */
typedef struct LumLibraryVersion {
    int32_t versionMajor;
    int32_t versionMinor;
    int32_t versionPatch;
    uint32_t revision;
    char targetCode[4];        /* NUL-padded, e.g. "e9" */
    const char* libraryName;
    const char* versionText;
    const char* buildDateText;
} LumLibraryVersion;

/* Optimised-polynomial table for lumsCRC_8u, filled by lumsGenCRCOptPoly_8u.
 * Caller-owned, 96 bytes, plain data: copy and share it freely. */
typedef struct LumCRCOptPoly {
    uint64_t poly;         /* generator polynomial, top term included */
    uint64_t mu;           /* floor(x^64 / P'), P' = poly * x^(32 - width) */
    uint32_t powMod[19];   /* x^e mod P' for e = 64, 96, 160, ..., 1056, 2016, 2080 */
    uint32_t reserved;     /* padding; never read or written by the library */
} LumCRCOptPoly;

#if defined(__cplusplus) && (__cplusplus >= 201103L || defined(_MSC_VER))
#  define LUM_STATIC_ASSERT(cond, name) static_assert(cond, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define LUM_STATIC_ASSERT(cond, name) _Static_assert(cond, #name)
#else
#  define LUM_STATIC_ASSERT(cond, name) typedef char lumAssert_##name[(cond) ? 1 : -1]
#endif
LUM_STATIC_ASSERT(sizeof(LumCRCOptPoly) == 96, optPolySize);
LUM_STATIC_ASSERT(offsetof(LumCRCOptPoly, mu) == 8, optPolyMuOffset);
LUM_STATIC_ASSERT(offsetof(LumCRCOptPoly, powMod) == 16, optPolyPowModOffset);
LUM_STATIC_ASSERT(offsetof(LumCRCOptPoly, reserved) == 92, optPolyPaddingOffset);
#undef LUM_STATIC_ASSERT

/* The library's version record; never null, the same pointer on every call. */
LUM_API const LumLibraryVersion* lumeGetLibVersion(void);

/* Fixed CRCs over len bytes (len >= 1). The CRC goes to *crcOut in the low
 * 16 or 24 bits, zeros above. No initial value, no final XOR, no reflection. */
LUM_API LumStatus lumsCRC16_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);
LUM_API LumStatus lumsCRC24a_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);
LUM_API LumStatus lumsCRC24b_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);
LUM_API LumStatus lumsCRC24c_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);

/* The same CRCs over the first ceil(bitLen / 8) bytes of src, the bits below
 * srcBitOffset (mod 32) and above bitLen cleared. The CRC's bits are placed
 * into dst from bit position dstBitOffset on, least significant bit first:
 * dstBitOffset 0 replaces dst[0..k), any other ORs into dst[0] and dst[k] and
 * replaces the bytes between (k = 2 or 3). dstBitOffset acts mod 32, and a
 * value above 8 mod 32 returns lumStatusBadOffset: the CRC would not fit. */
LUM_API LumStatus lumsCRC16_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                               int32_t dstBitOffset, int32_t bitLen);
LUM_API LumStatus lumsCRC24a_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                int32_t dstBitOffset, int32_t bitLen);
LUM_API LumStatus lumsCRC24b_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                int32_t dstBitOffset, int32_t bitLen);
LUM_API LumStatus lumsCRC24c_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                int32_t dstBitOffset, int32_t bitLen);

/* Generic MSB-first CRC for any polynomial of width 8, 16, 24 or 32, started
 * at init. optPoly may be null: the CRC is then computed without a table and
 * lumStatusNoTableWarning is returned. */
LUM_API LumStatus lumsCRC_8u(const uint8_t* src, int32_t len, uint64_t poly,
                             const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut);

/* Derives the table that lumsCRC_8u needs for poly; do it once per polynomial. */
LUM_API LumStatus lumsGenCRCOptPoly_8u(uint64_t poly, LumCRCOptPoly* optPoly);

#ifdef __cplusplus
}
#endif

#endif /* LUMEE9_H */
