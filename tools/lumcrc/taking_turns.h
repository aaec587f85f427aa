// A file piece read and computed by two threads taking turns, a chunk each:
// each copies its chunk from the page cache and computes that chunk's CRC
// while the bytes are in its own cache, and the chunks' CRCs are joined in
// order. Copying and computing overlap, and no byte crosses to another core
// (a CRC thread reading what a reader thread had copied ran at half the
// speed of the copy on Zen 3: measure_read.sh).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "inputs.h"
#include "lumcrc.h"

namespace lumcrc {

constexpr unsigned kTurns = 2;

// Pieces of fewer chunks are read on one thread: a second one would cost more than it overlaps.
constexpr uint64_t kTurnsFromChunks = 4;

// Where reads land: see Buffer in crc_jobs.cpp for why.
constexpr std::align_val_t kReadAlignment{4096};

// Each turn's buffer starts at a multiple of kReadAlignment from the first.
constexpr size_t bufferStride(size_t chunkSize) {
    constexpr auto alignment = static_cast<size_t>(kReadAlignment);
    return (chunkSize + alignment - 1) / alignment * alignment;
}

struct PieceRead {
    uint64_t length = 0;  // bytes read
    LumCrcValue crc{};    // their CRC, from the model's init
};

// Reads up to length bytes at offset, or with toEnd everything from offset to
// the end of the file, chunkSize at a time on the calling thread and one more,
// into buffers (kTurns * bufferStride(chunkSize) bytes), adding each chunk's
// bytes to done. Stops at the first short read. The model must be one that
// lumcrc_combine takes. False with error set when a read or liblumcrc failed.
bool readTakingTurns(const InputFile& file, uint64_t offset, uint64_t length, bool toEnd, size_t chunkSize,
                     const LumCrcModel& model, uint8_t* buffers, std::atomic<uint64_t>& done, PieceRead& read,
                     std::string& error);

}  // namespace lumcrc
