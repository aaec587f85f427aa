// The tool's exit statuses and its one-line messages on standard error.
#pragma once

#include <cstdio>
#include <string>

namespace lumcrc {

constexpr int kExitFailed = 1;  // an input could not be read, or a check failed
constexpr int kExitUsage = 2;   // a bad option, name or number

inline void fail(const std::string& message) { std::fprintf(stderr, "lumcrc: %s\n", message.c_str()); }

}  // namespace lumcrc
