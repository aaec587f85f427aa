/* lumcore: the family's core library. Its one service here is the
 * processor-feature query that the fixed CRCs ask before using carry-less
 * multiplication. */
#ifndef LUMCORE_H
#define LUMCORE_H

#include <stdint.h>

/* LUMCORE_STATIC: the static library, whose callers must not ask for dllimport. */
#if defined(_WIN32) && defined(LUMCORE_STATIC)
#  define LUMCORE_API
#elif defined(_WIN32)
#  if defined(LUMCORE_BUILDING)
#    define LUMCORE_API __declspec(dllexport)
#  else
#    define LUMCORE_API __declspec(dllimport)
#  endif
#else
#  define LUMCORE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Carry-less products can run. x86-64: AVX-encoded PCLMULQDQ, the processor
 * has PCLMULQDQ and AVX and the operating system saves the XMM and YMM state.
 * AArch64: NEON and PMULL, which Linux reports in AT_HWCAP. */
#define lumFeatureClmul 0x800ULL

/* Nonzero when every feature in featureMask is available, zero otherwise.
 * The answer is fixed for the life of the process. Features named in the
 * comma-separated environment variable LUM_DISABLE_FEATURES (e.g. "clmul"),
 * read once, always answer zero. */
LUMCORE_API int32_t ownGetFeature(uint64_t featureMask);

#ifdef __cplusplus
}
#endif

#endif /* LUMCORE_H */
