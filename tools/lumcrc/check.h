// --check: reads CRC lines in the tool's plain or tagged form and checks each file they name.
#pragma once

#include "models.h"
#include "options.h"
#include "progress.h"

namespace lumcrc {

// Plain lines are checked with crc, tagged ones with the CRC they name ("poly"
// for the --poly parameters). 0 when every line checked out, 1 otherwise.
int checkAll(const Options& options, const NamedCrc& crc, Progress& progress);

}  // namespace lumcrc
