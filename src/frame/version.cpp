// The build's version record, constant data made from the build settings.
#include "lumee9.h"
#include "version_config.h"

namespace {

static_assert(sizeof(LUM_TARGET_CODE) <= 4, "the target code has at most three characters");

constexpr LumLibraryVersion kVersion = {
    LUM_VERSION_MAJOR, LUM_VERSION_MINOR,  LUM_VERSION_PATCH,  LUM_REVISION,
    LUM_TARGET_CODE,   LUM_LIBRARY_NAME,   LUM_VERSION_TEXT,   LUM_BUILD_DATE_TEXT,
};

}  // namespace

extern "C" LUM_API const LumLibraryVersion* lumeGetLibVersion(void) { return &kVersion; }
