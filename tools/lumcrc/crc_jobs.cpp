// The thread pool behind computeCrcs: the calling thread opens inputs a few
// ahead, splits regular files into pieces and reports in order; the workers
// read and compute pieces.
#include "crc_jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "crc_compute.h"
#include "inputs.h"
#include "taking_turns.h"

namespace lumcrc {
namespace {

// Streams (pipes, terminals) start with a buffer this large and double it, up
// to the chunk size, while reads fill it: a short input never costs a large one.
constexpr size_t kFirstStreamBuffer = 64 * 1024;
// How often the calling thread looks at the progress while it waits.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

// A reading buffer that grows on demand, without zero-filling, at a page
// boundary: where new[] puts a large block, 16 bytes past one, the kernel
// copied from the page cache at a fifth of the speed on Zen 3 (2.7 against
// 14.5 GB/s for 1 MiB reads, measure_read.sh's file).
class Buffer {
public:
    // At least n bytes; null with error set when memory runs out.
    uint8_t* reserve(size_t n, std::string& error) {
        if (n > size_) {
            bytes_.reset();
            size_ = 0;
            bytes_.reset(new (kReadAlignment, std::nothrow) uint8_t[n]);
            if (!bytes_) {
                error = "cannot allocate " + byteCount(static_cast<double>(n)) + " to read into (see --chunk-size)";
                return nullptr;
            }
            size_ = n;
        }
        return bytes_.get();
    }

private:
    struct AlignedDelete {
        void operator()(uint8_t* bytes) const { ::operator delete[](bytes, kReadAlignment); }
    };
    std::unique_ptr<uint8_t[], AlignedDelete> bytes_;
    size_t size_ = 0;
};

struct Piece {
    uint64_t offset = 0;
    uint64_t length = 0;  // from the size hint until read, then the bytes read
    bool toEnd = false;   // the last piece reads on to the end of the file, wherever it is
    LumCrcValue crc{};    // of the piece alone, from the model's init
};

struct InputWork {
    const CrcTask* task = nullptr;
    std::unique_ptr<InputFile> file;
    std::vector<Piece> pieces;  // a stream has one, its length found by reading
    Progress::Clock::time_point start;
    std::atomic<uint64_t> bytesDone{0};
    // Guarded by the pool's mutex.
    size_t piecesLeft = 0;
    std::string error;
};

struct Work {
    InputWork* input;
    size_t piece;
};

// Splits a regular file into up to jobs pieces of at least one chunk each.
std::vector<Piece> splitFile(uint64_t size, const JobSettings& settings, const LumCrcModel& model) {
    const uint64_t chunks = std::max<uint64_t>(1, (size + settings.chunkSize - 1) / settings.chunkSize);
    const uint64_t count = combinable(model) ? std::min<uint64_t>(settings.jobs, chunks) : 1;
    const uint64_t length = (size + count - 1) / count;
    std::vector<Piece> pieces;
    for (uint64_t offset = 0; pieces.empty() || offset < size; offset += length) {
        pieces.push_back({offset, std::min(length, size - offset), false, {}});
    }
    pieces.back().toEnd = true;
    return pieces;
}

// Pieces of kTurnsFromChunks chunks or more: two threads take turns.
bool computeTakingTurns(InputWork& input, Piece& piece, size_t chunkSize, Buffer& buffer, std::string& error) {
    uint8_t* buffers = buffer.reserve(kTurns * bufferStride(chunkSize), error);
    if (buffers == nullptr) return false;
    PieceRead read;
    if (!readTakingTurns(*input.file, piece.offset, piece.length, piece.toEnd, chunkSize, input.task->crc->model,
                         buffers, input.bytesDone, read, error)) {
        return false;
    }
    piece.length = read.length;
    piece.crc = read.crc;
    return true;
}

// One chunk after another on this thread.
bool computeAlone(InputWork& input, Piece& piece, StreamedCrc& crc, size_t chunkSize, Buffer& buffer,
                  std::string& error) {
    // A file that claims to be empty (procfs) is read like a stream, from a small buffer.
    const uint64_t expected = piece.toEnd ? std::max<uint64_t>(piece.length, kFirstStreamBuffer) : piece.length;
    const size_t step = static_cast<size_t>(std::min<uint64_t>(chunkSize, std::max<uint64_t>(expected, 1)));
    uint8_t* bytes = buffer.reserve(step, error);
    if (bytes == nullptr) return false;
    uint64_t done = 0;
    for (;;) {
        const size_t want = piece.toEnd ? step : static_cast<size_t>(std::min<uint64_t>(step, piece.length - done));
        const int64_t got = want == 0 ? 0 : input.file->readAt(bytes, want, piece.offset + done, error);
        if (got < 0) return false;
        crc.update(bytes, static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
        input.bytesDone += static_cast<uint64_t>(got);
        if (static_cast<size_t>(got) < want || want == 0) break;  // the end of the piece or of the file
    }
    piece.length = done;
    return true;
}

// The piece's CRC, or false with error set when liblumcrc refused.
bool finishPiece(const StreamedCrc& crc, Piece& piece, std::string& error) {
    const LumCrcStatus status = crc.finish(piece.crc);
    if (status != lumcrcStatusOk) error = crcStatusText(status);
    return status == lumcrcStatusOk;
}

// Each piece's CRC is its own, from the model's init; lumcrc_combine joins them.
bool computeFilePiece(InputWork& input, Piece& piece, size_t chunkSize, Buffer& buffer, std::string& error) {
    const LumCrcModel& model = input.task->crc->model;
    if (combinable(model) && piece.length >= kTurnsFromChunks * uint64_t{chunkSize}) {
        return computeTakingTurns(input, piece, chunkSize, buffer, error);
    }
    StreamedCrc crc(model);
    return computeAlone(input, piece, crc, chunkSize, buffer, error) && finishPiece(crc, piece, error);
}

bool computeStream(InputWork& input, Piece& piece, size_t chunkSize, Buffer& buffer, std::string& error) {
    StreamedCrc crc(input.task->crc->model);
    size_t step = std::min(chunkSize, kFirstStreamBuffer);
    for (;;) {
        uint8_t* bytes = buffer.reserve(step, error);
        if (bytes == nullptr) return false;
        const int64_t got = input.file->readSome(bytes, step, error);
        if (got < 0) return false;
        if (got == 0) break;
        crc.update(bytes, static_cast<size_t>(got));
        piece.length += static_cast<uint64_t>(got);
        input.bytesDone += static_cast<uint64_t>(got);
        if (static_cast<size_t>(got) == step) step = std::min(chunkSize, 2 * step);
    }
    return finishPiece(crc, piece, error);
}

// The pieces, as read, must cover the file from its start with no gap: a
// piece cut short by the end of the file may only be followed by empty ones.
bool piecesMeet(const std::vector<Piece>& pieces) {
    for (size_t i = 1; i < pieces.size(); ++i) {
        const bool gap = pieces[i - 1].offset + pieces[i - 1].length != pieces[i].offset;
        if (gap && pieces[i].length != 0) return false;
    }
    return true;
}

CrcOutcome outcomeOf(const InputWork& input) {
    CrcOutcome outcome;
    outcome.error = input.error;
    outcome.missing = input.file->missing();
    if (outcome.error.empty() && !piecesMeet(input.pieces)) outcome.error = "changed while read";
    if (!outcome.error.empty()) return outcome;
    outcome.crc = input.pieces[0].crc;
    outcome.size = input.pieces[0].length;
    for (size_t i = 1; i < input.pieces.size(); ++i) {
        const Piece& piece = input.pieces[i];
        const LumCrcStatus status =
            combineCrcs(input.task->crc->model, outcome.crc, piece.crc, piece.length, outcome.crc);
        if (status != lumcrcStatusOk) {
            outcome.error = crcStatusText(status);
            return outcome;
        }
        outcome.size += piece.length;
    }
    return outcome;
}

class Pool {
public:
    explicit Pool(const JobSettings& settings) : settings_(settings) {
        for (unsigned i = 0; i < settings.jobs; ++i) workers_.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        workReady_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    // Opens the task's input and queues its pieces.
    std::unique_ptr<InputWork> start(const CrcTask& task) {
        auto input = std::make_unique<InputWork>();
        input->task = &task;
        input->start = Progress::Clock::now();
        input->file = std::make_unique<InputFile>(task.name);
        if (!input->file->error().empty()) {
            input->error = input->file->error();
            return input;
        }
        input->pieces = input->file->isRegular() ? splitFile(input->file->sizeHint(), settings_, task.crc->model)
                                                 : std::vector<Piece>(1);
        std::lock_guard lock(mutex_);
        input->piecesLeft = input->pieces.size();
        for (size_t i = 0; i < input->pieces.size(); ++i) queue_.push_back({input.get(), i});
        workReady_.notify_all();
        return input;
    }

    // Waits for every piece of input, telling progress how far it is.
    void finish(InputWork& input, Progress& progress) {
        std::unique_lock lock(mutex_);
        while (input.piecesLeft > 0) {
            if (pieceDone_.wait_for(lock, kProgressInterval, [&] { return input.piecesLeft == 0; })) break;
            lock.unlock();
            const uint64_t hint = input.file->isRegular() ? input.file->sizeHint() : 0;
            const auto total = hint != 0 ? std::optional(hint) : std::nullopt;
            progress.update(input.task->name, input.bytesDone.load(), total, input.start);
            lock.lock();
        }
    }

private:
    void work() {
        Buffer buffer;
        for (;;) {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;
            const Work next = queue_.front();
            queue_.pop_front();
            lock.unlock();
            InputWork& input = *next.input;
            Piece& piece = input.pieces[next.piece];
            std::string error;
            const bool read = input.file->isRegular() ? computeFilePiece(input, piece, settings_.chunkSize, buffer, error)
                                                      : computeStream(input, piece, settings_.chunkSize, buffer, error);
            lock.lock();
            if (!read && input.error.empty()) input.error = error;
            --input.piecesLeft;
            lock.unlock();
            pieceDone_.notify_all();
        }
    }

    JobSettings settings_;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable pieceDone_;
    std::deque<Work> queue_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace

void computeCrcs(const std::vector<CrcTask>& tasks, const JobSettings& settings, Progress& progress,
                 const std::function<void(const CrcTask&, const CrcOutcome&)>& report) {
    // Inputs open ahead of the one being reported: enough to keep every thread busy, few descriptors.
    const size_t ahead = 2 * static_cast<size_t>(settings.jobs) + 2;
    Pool pool(settings);
    std::deque<std::unique_ptr<InputWork>> open;
    size_t next = 0;
    while (next < tasks.size() || !open.empty()) {
        for (; next < tasks.size() && open.size() < ahead; ++next) open.push_back(pool.start(tasks[next]));
        InputWork& head = *open.front();
        pool.finish(head, progress);
        progress.erase();
        const CrcOutcome outcome = outcomeOf(head);
        if (head.file) head.file->setLength(outcome.size);
        report(*head.task, outcome);
        open.pop_front();
    }
}

}  // namespace lumcrc
