// The read-ahead ring: the reader fills slot i % kReadAheadSlots once the
// consumer has finished with it; two counters and C++20 atomic waits, no locks.
#include "read_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace lumcrc {
namespace {

static_assert(slotStride(1) == 4096 && slotStride(4096) == 4096 && slotStride(4097) == 8192 &&
              slotStride(size_t{1} << 20) == size_t{1} << 20);

// The reader's count of chunks filled, with this bit set once it has stopped.
constexpr uint64_t kReaderDone = uint64_t{1} << 63;

}  // namespace

int64_t readAhead(const InputFile& file, uint64_t offset, uint64_t length, bool toEnd, size_t chunkSize, uint8_t* slots,
                  std::string& error, const std::function<void(const uint8_t*, size_t)>& consume) {
    const auto slot = [&](uint64_t i) { return slots + (i % kReadAheadSlots) * slotStride(chunkSize); };
    std::array<size_t, kReadAheadSlots> lengths{};  // each written before its chunk is counted
    std::atomic<uint64_t> filled{0};                // chunks read, and kReaderDone
    std::atomic<uint64_t> consumed{0};              // chunks handed on
    bool failed = false;                            // written before kReaderDone is set
    std::thread reader([&] {
        uint64_t count = 0;
        for (uint64_t position = 0;;) {
            for (uint64_t c = consumed.load(); count - c >= kReadAheadSlots; c = consumed.load()) consumed.wait(c);
            const size_t want =
                toEnd ? chunkSize : static_cast<size_t>(std::min<uint64_t>(chunkSize, length - position));
            const int64_t got = want == 0 ? 0 : file.readAt(slot(count), want, offset + position, error);
            failed = got < 0;
            if (got <= 0) break;
            lengths[count % kReadAheadSlots] = static_cast<size_t>(got);
            position += static_cast<uint64_t>(got);
            filled = ++count;
            filled.notify_one();
            if (static_cast<size_t>(got) < want) break;  // the end of the file
        }
        filled = count | kReaderDone;
        filled.notify_one();
    });
    uint64_t total = 0;
    for (uint64_t i = 0;; ++i) {
        uint64_t f = filled.load();
        for (; (f & ~kReaderDone) <= i && (f & kReaderDone) == 0; f = filled.load()) filled.wait(f);
        if ((f & ~kReaderDone) <= i) break;
        consume(slot(i), lengths[i % kReadAheadSlots]);
        total += lengths[i % kReadAheadSlots];
        consumed = i + 1;
        consumed.notify_one();
    }
    reader.join();
    return failed ? -1 : static_cast<int64_t>(total);
}

}  // namespace lumcrc
