/* lumee9: MSB-first CRCs for 5G/LTE (CRC16, CRC24A/B/C), T10-DIF and any
 * polynomial of width 8, 16, 24 or 32. Plain C interface: C89 to C17, C++98 on.
 *
 * Every CRC here is MSB-first: bytes in address order, each from bit 7 down,
 * no reflection of input or result, no final XOR. Polynomials are written with
 * their top term (0x104C11DB7 for width 32); the width is the index of the
 * highest set bit. A check value is the CRC of the nine ASCII bytes "123456789".
 *
 * Every export but lumeGetLibVersion checks its arguments before it reads or
 * writes anything, in the order listed with it; the first check that fails
 * gives the status, and a call that fails writes nothing. The exports
 * allocate nothing, take no locks and may run on any number of threads at
 * once; the only value kept between calls is the widest vector width the
 * processor allows, found on the first folding call. The x86-64 build needs
 * a processor with AVX and PCLMULQDQ. man 3 lumee9 has the overview. */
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
 * positive values are warnings that come with a stored result. These seven are
 * the only values the library returns. */
typedef int32_t LumStatus;

enum {
    lumStatusOk = 0,
    lumStatusTableMismatch = -5,   /* lumsCRC_8u: the table was made for another polynomial */
    lumStatusBadLength = -6,       /* length below 1 (bytes or bits) */
    lumStatusNullPointer = -8,     /* a required pointer is null */
    lumStatusBadOffset = -32,      /* a bit offset is negative, or dstBitOffset % 32 is above 8 */
    lumStatusBadCrcWidth = -228,   /* the polynomial's width is not 8, 16, 24 or 32 */
    lumStatusNoTableWarning = 53   /* lumsCRC_8u: CRC stored, computed bit by bit without a table */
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
 * Caller-owned, 96 bytes, plain data with no pointers: copy, store and share
 * it freely. lumsCRC_8u checks only its poly field and trusts the rest. */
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

/* The library's version record: never null, the same pointer on every call,
 * valid and constant while the library is loaded. It cannot fail. */
LUM_API const LumLibraryVersion* lumeGetLibVersion(void);

/* Fixed CRCs over len bytes: the register starts at zero, so the CRC of a
 * message M is M(x) * x^width mod P(x).
 *
 *   export          CRC     width  polynomial  check value
 *   lumsCRC16_8u    CRC16   16     0x11023     0x9867
 *   lumsCRC24a_8u   CRC24A  24     0x1864CFB   0xCDE703
 *   lumsCRC24b_8u   CRC24B  24     0x1800063   0x23EF52
 *   lumsCRC24c_8u   CRC24C  24     0x1B2B117   0xF48279
 *
 * CRC24A, B and C are gCRC24A, gCRC24B and gCRC24C of 3GPP TS 38.212. CRC16
 * is x^16 + x^12 + x^5 + x + 1 (0x11023), not 38.212's gCRC16 (0x11021): for
 * gCRC16 call lumsCRC_8u with its built-in polynomial 0x11021.
 *
 *   src     the message; any alignment; only src[0] to src[len - 1] are read
 *   len     the number of bytes, 1 to 2^31 - 1
 *   crcOut  receives the CRC in its low 16 or 24 bits, zeros above
 *
 * Statuses, in the order they are checked:
 *   lumStatusNullPointer  src is null, or crcOut is null
 *   lumStatusBadLength    len is below 1
 *   lumStatusOk           the CRC is stored in *crcOut */
LUM_API LumStatus lumsCRC16_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);
LUM_API LumStatus lumsCRC24a_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);
LUM_API LumStatus lumsCRC24b_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);
LUM_API LumStatus lumsCRC24c_8u(const uint8_t* src, int32_t len, uint32_t* crcOut);

/* The same four CRCs over a run of bits, the CRC's bits placed into dst at a
 * bit position. Bit position p of a buffer is bit p % 8 of byte p / 8, bit 0
 * being the least significant.
 *
 *   export          CRC     width  polynomial  check value  dst, offset 0
 *   lumsCRC16_1u    CRC16   16     0x11023     0x9867       67 98
 *   lumsCRC24a_1u   CRC24A  24     0x1864CFB   0xCDE703     03 E7 CD
 *   lumsCRC24b_1u   CRC24B  24     0x1800063   0x23EF52     52 EF 23
 *   lumsCRC24c_1u   CRC24C  24     0x1B2B117   0xF48279     79 82 F4
 *
 * The message is the first N = ceil(bitLen / 8) bytes of src, with the bits
 * of src[0] below srcBitOffset % 32 cleared (8 to 31 clear all of src[0]) and
 * the bits of src[N - 1] at positions bitLen and above cleared. Cleared bits
 * count as zeros and nothing is shifted: bitLen counts from bit 0 of src[0],
 * not from srcBitOffset. The bytes are taken as by the _8u functions.
 *
 *   src           the bits; only src[0] to src[N - 1] are read, never written
 *   srcBitOffset  0 or more, acts mod 32: the bits of src[0] below it are cleared
 *   dst           receives the CRC: bit j of it goes to position dstBitOffset + j.
 *                 Offset 0 replaces dst[0] to dst[k - 1] (k = width / 8) and
 *                 touches nothing else; any other offset ORs the CRC's bits
 *                 into dst[0] and dst[k] and replaces the bytes between, so
 *                 zero the field first to read back exactly the CRC
 *   dstBitOffset  0 or more, acts mod 32; 0 to 8 mod 32, so that the CRC fits
 *                 into dst[0] to dst[k] (8 places it one byte later)
 *   bitLen        the number of bits from bit 0 of src[0], 1 to 2^31 - 1
 *
 * Statuses, in the order they are checked:
 *   lumStatusNullPointer  src is null, or dst is null
 *   lumStatusBadLength    bitLen is below 1
 *   lumStatusBadOffset    an offset is negative, or dstBitOffset % 32 is above 8
 *   lumStatusOk           the CRC's bits are in dst
 *
 * Calls whose destination fields share a byte must not run at the same time. */
LUM_API LumStatus lumsCRC16_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                               int32_t dstBitOffset, int32_t bitLen);
LUM_API LumStatus lumsCRC24a_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                int32_t dstBitOffset, int32_t bitLen);
LUM_API LumStatus lumsCRC24b_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                int32_t dstBitOffset, int32_t bitLen);
LUM_API LumStatus lumsCRC24c_1u(const uint8_t* src, int32_t srcBitOffset, uint8_t* dst,
                                int32_t dstBitOffset, int32_t bitLen);

/* Generic CRC for any polynomial of width 8, 16, 24 or 32, the register
 * started at init: the CRC of len bytes M with initial value I is
 * (I(x) * x^(8 len) + M(x) * x^width) mod P(x). To continue a CRC over the
 * next piece of a message, pass the CRC so far as init.
 *
 * Seven polynomials are built in. They need no table: optPoly is not read,
 * and a null optPoly returns lumStatusOk, not the warning.
 *
 *   polynomial   width  CRC                                check value
 *   0x11023      16     the library's CRC16                0x9867
 *   0x11021      16     gCRC16 of 3GPP TS 38.212           0x31C3
 *   0x18BB7      16     T10-DIF                            0xD0DB
 *   0x1864CFB    24     gCRC24A                            0xCDE703
 *   0x1800063    24     gCRC24B                            0x23EF52
 *   0x1B2B117    24     gCRC24C                            0xF48279
 *   0x104C11DB7  32     IEEE 802.3's polynomial, MSB-first 0x89A1897F
 *
 * (check values with init 0; 0x104C11DB7 with init 0xFFFFFFFF and the result
 * inverted is CRC-32/BZIP2, not zlib's CRC-32, which is reflected.) For any
 * other polynomial make a table once with lumsGenCRCOptPoly_8u and pass it
 * with every call; without one the CRC is still computed, bit by bit, and
 * lumStatusNoTableWarning is returned.
 *
 *   src      the message; any alignment; only src[0] to src[len - 1] are read
 *   len      the number of bytes, 1 to 2^31 - 1
 *   poly     the polynomial with its top term: bit k is the coefficient of x^k
 *   optPoly  the table lumsGenCRCOptPoly_8u made for poly, or null
 *   init     the register's initial value; bits at and above the width are ignored
 *   crcOut   receives the CRC in its low width bits, zeros above
 *
 * Statuses, in the order they are checked:
 *   lumStatusNullPointer     src is null, or crcOut is null
 *   lumStatusBadLength       len is below 1
 *   lumStatusOk              poly is built in: the CRC is stored, optPoly unread
 *   lumStatusBadCrcWidth     the width of poly is not 8, 16, 24 or 32 (poly 0 too)
 *   lumStatusNoTableWarning  optPoly is null: the CRC is stored all the same
 *   lumStatusTableMismatch   optPoly->poly is not poly: the table is for another one
 *   lumStatusOk              the CRC is stored in *crcOut */
LUM_API LumStatus lumsCRC_8u(const uint8_t* src, int32_t len, uint64_t poly,
                             const LumCRCOptPoly* optPoly, uint32_t init, uint32_t* crcOut);

/* Fills the table that lumsCRC_8u needs for poly; do it once per polynomial
 * and keep it. It fills one for a built-in polynomial too, which lumsCRC_8u
 * then does not read.
 *
 *   poly     the polynomial with its top term, of width 8, 16, 24 or 32
 *   optPoly  the caller's table, filled on success; its reserved field is not written
 *
 * Statuses, in the order they are checked:
 *   lumStatusNullPointer  optPoly is null
 *   lumStatusBadCrcWidth  the width of poly is not 8, 16, 24 or 32 (poly 0 too)
 *   lumStatusOk           the table is filled */
LUM_API LumStatus lumsGenCRCOptPoly_8u(uint64_t poly, LumCRCOptPoly* optPoly);

#ifdef __cplusplus
}
#endif

#endif /* LUMEE9_H */
