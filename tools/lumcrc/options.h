// The command line, parsed and checked before any input is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bit_mode.h"
#include "numbers.h"

namespace lumcrc {

struct Options {
    std::string crcName = "crc24a";
    std::optional<WideNumber> poly;  // --poly (top term included) and its parameters instead of a name
    uint64_t init = 0;
    uint64_t xorout = 0;
    bool refin = false;
    bool refout = false;
    bool list = false;
    bool checkValue = false;
    bool tag = false;
    bool check = false;
    bool quiet = false;
    bool status = false;
    bool ignoreMissing = false;  // --check: a listed file that does not exist is no failure
    bool strict = false;         // --check: an improperly formatted line is a failure
    bool warn = false;           // --check: each improperly formatted line is reported
    bool zero = false;           // lines end with NUL, not newline, and names are not escaped
    bool recursive = false;
    bool cksum = false;
    std::optional<bool> progress;  // unset: on when standard error is a terminal
    unsigned jobs = 1;
    size_t chunkSize = size_t{1} << 20;
    std::optional<BitRun> bits;
    std::vector<std::string> inputs;
};

// Fills options from the command line; an exit status when the run ends here
// (help, version, or a bad option, reported on standard error).
std::optional<int> parseOptions(int argc, char** argv, Options& options);

}  // namespace lumcrc
