// CRCs of many inputs on several threads: large files in pieces read at their
// offsets and combined, results handed back in the inputs' order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "models.h"
#include "progress.h"

namespace lumcrc {

struct CrcTask {
    std::string name;
    const NamedCrc* crc;  // outlives the run
};

struct CrcOutcome {
    std::string error;  // empty when the whole input was read
    bool missing = false;  // the input does not exist
    uint64_t size = 0;  // bytes read
    LumCrcValue crc{};  // their CRC
};

struct JobSettings {
    unsigned jobs;     // threads; a file of at least two chunks is split into up to this many pieces
                       // (one for CRC-82/DARC, whose CRCs liblumcrc does not combine)
    size_t chunkSize;  // bytes read at a time, and the smallest piece
};

// Calls report(task, outcome) once per task, in order, on the calling thread;
// meanwhile progress hears how far the input next in line has got.
void computeCrcs(const std::vector<CrcTask>& tasks, const JobSettings& settings, Progress& progress,
                 const std::function<void(const CrcTask&, const CrcOutcome&)>& report);

}  // namespace lumcrc
