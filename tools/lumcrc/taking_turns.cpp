// Two threads taking turns over a piece: chunk k is read and computed by
// turn k % kTurns, then joined once every chunk before it has been.
#include "taking_turns.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "crc_compute.h"

namespace lumcrc {
namespace {

static_assert(bufferStride(1) == 4096 && bufferStride(4096) == 4096 && bufferStride(4097) == 8192 &&
              bufferStride(size_t{1} << 20) == size_t{1} << 20);

// What the turns read, and how far they have got.
struct PieceToRead {
    const InputFile& file;
    uint64_t offset;
    uint64_t length;
    bool toEnd;
    size_t chunkSize;
    const LumCrcModel& model;
    std::atomic<uint64_t>& done;
};

struct Turns : PieceToRead {
    explicit Turns(const PieceToRead& piece) : PieceToRead(piece) {}

    std::mutex mutex;  // guards the rest
    std::condition_variable joined;
    uint64_t nextChunk = 0;         // the next chunk to join
    uint64_t endChunk = UINT64_MAX;  // the chunks from here on lie past the end
    PieceRead read;
    std::string error;  // set once: then every turn stops

    // The bytes chunk asks for: 0 past the piece.
    size_t wanted(uint64_t chunk) const {
        const uint64_t position = chunk * chunkSize;
        if (toEnd) return chunkSize;
        return position >= length ? 0 : static_cast<size_t>(std::min<uint64_t>(chunkSize, length - position));
    }

    bool over(uint64_t chunk) const { return !error.empty() || chunk >= endChunk; }
};

// One chunk's outcome before it is joined.
struct Chunk {
    size_t want = 0;
    int64_t got = 0;  // -1: the read failed, with error set
    LumCrcValue crc{};
    LumCrcStatus status = lumcrcStatusOk;
    std::string error;
};

Chunk readChunk(Turns& t, uint64_t chunk, uint8_t* buffer) {
    Chunk c;
    c.want = t.wanted(chunk);
    c.got = c.want == 0 ? 0 : t.file.readAt(buffer, c.want, t.offset + chunk * t.chunkSize, c.error);
    if (c.got > 0) {
        c.status = computeCrc(t.model, buffer, static_cast<size_t>(c.got), c.crc);
        t.done += static_cast<uint64_t>(c.got);
    }
    return c;
}

// The piece's CRC so far followed by the chunk's.
LumCrcStatus joinCrc(Turns& t, const Chunk& c) {
    if (c.status != lumcrcStatusOk || c.got == 0) return c.status;
    if (t.read.length == 0) {
        t.read.crc = c.crc;
        return lumcrcStatusOk;
    }
    return combineCrcs(t.model, t.read.crc, c.crc, static_cast<uint64_t>(c.got), t.read.crc);
}

// Adds the chunk to the piece, in order; false when it ends the piece.
bool join(Turns& t, uint64_t chunk, const Chunk& c) {
    if (c.got < 0) {
        t.error = c.error;
        return false;
    }
    if (const LumCrcStatus status = joinCrc(t, c); status != lumcrcStatusOk) {
        t.error = crcStatusText(status);
        return false;
    }
    t.read.length += static_cast<uint64_t>(c.got);
    t.nextChunk = chunk + 1;
    if (static_cast<size_t>(c.got) < c.want || c.want == 0) t.endChunk = chunk + 1;  // the end of the piece or the file
    return t.endChunk == UINT64_MAX;
}

void takeTurns(Turns& t, unsigned turn, uint8_t* buffer) {
    for (uint64_t chunk = turn;; chunk += kTurns) {
        {
            std::lock_guard lock(t.mutex);
            if (t.over(chunk)) return;
        }
        const Chunk c = readChunk(t, chunk, buffer);
        std::unique_lock lock(t.mutex);
        t.joined.wait(lock, [&] { return t.over(chunk) || t.nextChunk == chunk; });
        if (t.over(chunk)) return;
        const bool more = join(t, chunk, c);
        lock.unlock();
        t.joined.notify_all();
        if (!more) return;
    }
}

}  // namespace

bool readTakingTurns(const InputFile& file, uint64_t offset, uint64_t length, bool toEnd, size_t chunkSize,
                     const LumCrcModel& model, uint8_t* buffers, std::atomic<uint64_t>& done, PieceRead& read,
                     std::string& error) {
    Turns t(PieceToRead{file, offset, length, toEnd, chunkSize, model, done});
    std::array<std::thread, kTurns - 1> others;
    for (unsigned turn = 1; turn < kTurns; ++turn) {
        others[turn - 1] = std::thread([&, turn] { takeTurns(t, turn, buffers + turn * bufferStride(chunkSize)); });
    }
    takeTurns(t, 0, buffers);
    for (std::thread& other : others) other.join();
    if (t.error.empty() && t.read.length == 0) {  // nothing read: the empty message's CRC
        if (const LumCrcStatus status = computeCrc(model, nullptr, 0, t.read.crc); status != lumcrcStatusOk) {
            t.error = crcStatusText(status);
        }
    }
    if (!t.error.empty()) {
        error = t.error;
        return false;
    }
    read = t.read;
    return true;
}

}  // namespace lumcrc
