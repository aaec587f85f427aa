// Changing the test process's environment, on either platform.
#pragma once

#include <cstdlib>

namespace lumtest {

// An empty value removes the variable on Windows and leaves it empty elsewhere.
inline void setEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

}  // namespace lumtest
