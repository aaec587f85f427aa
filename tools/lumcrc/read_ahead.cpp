// The read-ahead ring: the reader fills slot i % kReadAheadSlots once the
// consumer has finished with it; two counters and C++20 atomic waits, no locks.
#include "read_ahead.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace lumcrc {
bool readAhead(const InputFile& file, uint64_t offset, uint64_t length, size_t chunkSize, uint8_t* slots,
               std::string& error, const std::function<void(const uint8_t*, size_t)>& consume) {
    const uint64_t chunks = (length + chunkSize - 1) / chunkSize;
    const auto chunkLength = [&](uint64_t i) { return static_cast<size_t>(std::min<uint64_t>(chunkSize, length - i * chunkSize)); };
    const auto slot = [&](uint64_t i) { return slots + (i % kReadAheadSlots) * chunkSize; };
    std::atomic<uint64_t> filled{0};    // chunks read
    std::atomic<uint64_t> consumed{0};  // chunks handed on
    std::atomic<bool> failed{false};
    std::string readError;  // written before failed is set
    std::thread reader([&] {
        for (uint64_t i = 0; i < chunks; ++i) {
            for (uint64_t c = consumed.load(); i - c >= kReadAheadSlots; c = consumed.load()) consumed.wait(c);
            if (!file.readAt(slot(i), chunkLength(i), offset + i * chunkSize, readError)) {
                failed = true;
                filled = chunks;  // wakes the consumer, which then sees the failure
                filled.notify_one();
                return;
            }
            filled = i + 1;
            filled.notify_one();
        }
    });
    for (uint64_t i = 0; i < chunks; ++i) {
        for (uint64_t f = filled.load(); f <= i; f = filled.load()) filled.wait(f);
        if (failed) break;
        consume(slot(i), chunkLength(i));
        consumed = i + 1;
        consumed.notify_one();
    }
    reader.join();
    if (failed) error = readError;
    return !failed;
}

}  // namespace lumcrc
