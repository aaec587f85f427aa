// A file piece read on a second thread a few chunks ahead of its consumer, so
// that copying from the page cache and computing the CRC overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "inputs.h"

namespace lumcrc {

constexpr size_t kReadAheadSlots = 4;

// Where reads land: see Buffer in crc_jobs.cpp for why.
constexpr std::align_val_t kReadAlignment{4096};

// Each slot starts at a multiple of kReadAlignment from the first.
constexpr size_t slotStride(size_t chunkSize) {
    constexpr auto alignment = static_cast<size_t>(kReadAlignment);
    return (chunkSize + alignment - 1) / alignment * alignment;
}

// Reads up to length bytes at offset, or with toEnd everything from offset to
// the end of the file, in chunks of chunkSize into the kReadAheadSlots chunks
// at slots, and hands each to consume in order. Stops early where the file
// ends. slots holds kReadAheadSlots * slotStride(chunkSize) bytes. The bytes
// read, or -1 with error set.
int64_t readAhead(const InputFile& file, uint64_t offset, uint64_t length, bool toEnd, size_t chunkSize, uint8_t* slots,
                  std::string& error, const std::function<void(const uint8_t*, size_t)>& consume);

}  // namespace lumcrc
