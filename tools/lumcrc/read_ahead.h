// A file piece read on a second thread a few chunks ahead of its consumer, so
// that copying from the page cache and computing the CRC overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "inputs.h"

namespace lumcrc {

constexpr size_t kReadAheadSlots = 4;

// Reads up to length bytes at offset, or with toEnd everything from offset to
// the end of the file, in chunks of chunkSize into the kReadAheadSlots chunks
// at slots, and hands each to consume in order. Stops early where the file
// ends. The bytes read, or -1 with error set.
int64_t readAhead(const InputFile& file, uint64_t offset, uint64_t length, bool toEnd, size_t chunkSize, uint8_t* slots,
                  std::string& error, const std::function<void(const uint8_t*, size_t)>& consume);

}  // namespace lumcrc
