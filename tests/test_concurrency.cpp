// Every export from many threads at once, on shared sources and shared tables,
// each result compared with the one a single thread got. Built under TSan in CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "lumee9.h"

namespace {

using lumtest::FeatureAnswer;
using lumtest::ScopedFeatureAnswer;

constexpr int kThreads = 8;
constexpr int kRounds = 40;
// Far beyond the fraction of a second the rounds take even under sanitizers.
constexpr std::chrono::seconds kHangDeadline{240};

// Where one call leaves its result: large enough for a table, aligned for a word.
struct alignas(8) Slot {
    std::array<uint8_t, sizeof(LumCRCOptPoly) + 8> bytes;
};

Slot prefilled() {
    Slot slot;
    for (size_t i = 0; i < slot.bytes.size(); ++i) slot.bytes[i] = static_cast<uint8_t>(0x3C + 7 * i);
    return slot;
}

struct Outcome {
    LumStatus status;
    Slot slot;
    bool operator==(const Outcome& other) const { return status == other.status && slot.bytes == other.slot.bytes; }
};

// One call with fixed arguments; it writes nothing but its slot.
struct Job {
    std::string what;
    std::function<LumStatus(uint8_t* out)> call;

    Outcome run(Slot& slot) const {
        slot = prefilled();
        const LumStatus status = call(slot.bytes.data());
        return {status, slot};
    }
};

uint32_t* word(uint8_t* out) { return reinterpret_cast<uint32_t*>(out); }

// Sources and records that every thread reads at the same time.
struct SharedInputs {
    std::vector<uint8_t> message = lumtest::randomBytes(5000, 11);
    std::vector<int32_t> lengths = {1, 15, 16, 17, 31, 32, 144, 255, 256, 1000, 4103};
    std::vector<uint64_t> generatedPolys = {0x107, 0x1000B, 0x1ABCDE1, 0x1000000AF};
    std::vector<LumCRCOptPoly> records;

    SharedInputs() : records(generatedPolys.size()) {
        for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(lumsGenCRCOptPoly_8u(generatedPolys[i], &records[i]), 0);
    }
};

void addByteStreamJobs(const SharedInputs& in, std::vector<Job>& jobs) {
    for (const lumtest::ByteExport& e : lumtest::kByteExports) {
        for (const int32_t len : in.lengths) {
            jobs.push_back(
                {std::string(e.crc.name) + "_8u len " + std::to_string(len),
                 [fn = e.fn, src = in.message.data(), len](uint8_t* out) { return fn(src, len, word(out)); }});
        }
    }
}

// Each call places its CRC into its own slot, so no two calls share a byte.
void addBitStreamJobs(const SharedInputs& in, std::vector<Job>& jobs) {
    struct Offsets {
        int32_t src;
        int32_t dst;
    };
    const Offsets offsets[] = {{0, 0}, {3, 5}, {9, 8}};
    for (const lumtest::BitExport& e : lumtest::kBitExports) {
        for (const int32_t len : in.lengths) {
            const int32_t bitLen = 8 * len - len % 8;  // len bytes, the last one partly
            for (const Offsets o : offsets) {
                jobs.push_back({std::string(e.crc.name) + "_1u bitLen " + std::to_string(bitLen) + " offsets " +
                                    std::to_string(o.src) + ", " + std::to_string(o.dst),
                                [fn = e.fn, src = in.message.data(), bitLen, o](uint8_t* out) {
                                    return fn(src, o.src, out, o.dst, bitLen);
                                }});
            }
        }
    }
}

void addGenericJob(std::vector<Job>& jobs, const SharedInputs& in, int32_t len, uint64_t poly,
                   const LumCRCOptPoly* record) {
    char name[64];
    std::snprintf(name, sizeof name, "lumsCRC_8u poly 0x%llX%s len %d", static_cast<unsigned long long>(poly),
                  record ? " with a record" : "", len);
    jobs.push_back({name, [src = in.message.data(), len, poly, record](uint8_t* out) {
                        return lumsCRC_8u(src, len, poly, record, 0x5EED1234, word(out));
                    }});
}

// Built-in polynomials (given another polynomial's record, which they ignore),
// shared generated records, no record; and the generator, each thread filling
// its own slot.
void addGenericJobs(const SharedInputs& in, std::vector<Job>& jobs) {
    for (const int32_t len : in.lengths) {
        for (const uint64_t poly : lumtest::kBuiltInPolys) addGenericJob(jobs, in, len, poly, &in.records[0]);
        for (size_t i = 0; i < in.records.size(); ++i) {
            addGenericJob(jobs, in, len, in.generatedPolys[i], &in.records[i]);
        }
        addGenericJob(jobs, in, len, in.generatedPolys[2], nullptr);
    }
    for (const uint64_t poly : in.generatedPolys) {
        jobs.push_back({"lumsGenCRCOptPoly_8u " + std::to_string(poly), [poly](uint8_t* out) {
                            return lumsGenCRCOptPoly_8u(poly, reinterpret_cast<LumCRCOptPoly*>(out));
                        }});
    }
}

void addVersionJob(std::vector<Job>& jobs) {
    jobs.push_back({"lumeGetLibVersion", [](uint8_t* out) {
                        const LumLibraryVersion* version = lumeGetLibVersion();
                        std::memcpy(out, version, sizeof *version);
                        return lumStatusOk;
                    }});
}

std::vector<Job> allJobs(const SharedInputs& in) {
    std::vector<Job> jobs;
    addByteStreamJobs(in, jobs);
    addBitStreamJobs(in, jobs);
    addGenericJobs(in, jobs);
    addVersionJob(jobs);
    return jobs;
}

// Where each thread is. A run that never ends then names the call every thread
// is in, instead of leaving CI to time out with no clue.
class Watchdog {
public:
    static constexpr int kAtStart = -2;
    static constexpr int kFinished = -1;

    explicit Watchdog(const std::vector<Job>& jobs) : jobs_(jobs), where_(kThreads) {
        for (std::atomic<int>& w : where_) w.store(kAtStart);
    }

    void at(int thread, size_t job) {
        where_[static_cast<size_t>(thread)].store(static_cast<int>(job), std::memory_order_relaxed);
    }

    void finished(int thread) {
        where_[static_cast<size_t>(thread)].store(kFinished);
        const std::lock_guard<std::mutex> lock(mutex_);
        ++finishedThreads_;
        allFinished_.notify_one();
    }

    // Returns once every thread has finished; past the deadline, reports and aborts.
    void awaitAll() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (allFinished_.wait_for(lock, kHangDeadline, [this] { return finishedThreads_ == kThreads; })) return;
        for (int t = 0; t < kThreads; ++t) std::fprintf(stderr, "thread %d: %s\n", t, describe(t).c_str());
        std::abort();
    }

private:
    std::string describe(int thread) const {
        const int job = where_[static_cast<size_t>(thread)].load();
        if (job == kAtStart) return "not started";
        if (job == kFinished) return "finished";
        return "in " + jobs_[static_cast<size_t>(job)].what;
    }

    const std::vector<Job>& jobs_;
    std::vector<std::atomic<int>> where_;
    std::mutex mutex_;
    std::condition_variable allFinished_;
    int finishedThreads_ = 0;
};

// Holds every thread until all have arrived, so that their calls overlap.
// A plain spin: nothing to wake, so no wake-up can be lost.
class StartGate {
public:
    void arriveAndWait() {
        arrived_.fetch_add(1);
        while (arrived_.load() < kThreads) std::this_thread::yield();
    }

private:
    std::atomic<int> arrived_{0};
};

std::string answerName(FeatureAnswer answer) { return answer == FeatureAnswer::Zero ? "portable" : "clmul"; }

TEST(Concurrency, EveryExportGivesTheSingleThreadedResultOnEveryThread) {
    const SharedInputs inputs;
    const std::vector<Job> jobs = allJobs(inputs);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        std::vector<Outcome> expected;
        Slot scratch;
        for (const Job& job : jobs) expected.push_back(job.run(scratch));

        // Slots side by side, thread by thread for each job: a write outside a
        // call's own field lands in another thread's slot and races.
        std::vector<Slot> slots(jobs.size() * kThreads);
        std::vector<std::vector<std::string>> mismatches(kThreads);
        StartGate start;
        Watchdog watchdog(jobs);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arriveAndWait();
                for (int round = 0; round < kRounds; ++round) {
                    for (size_t k = 0; k < jobs.size(); ++k) {
                        const size_t j = (k + static_cast<size_t>(t) * 7 + static_cast<size_t>(round)) % jobs.size();
                        watchdog.at(t, j);
                        if (!(jobs[j].run(slots[j * kThreads + static_cast<size_t>(t)]) == expected[j])) {
                            mismatches[static_cast<size_t>(t)].push_back(jobs[j].what);
                        }
                    }
                }
                watchdog.finished(t);
            });
        }
        watchdog.awaitAll();
        for (std::thread& thread : threads) thread.join();
        for (int t = 0; t < kThreads; ++t) {
            const auto& list = mismatches[static_cast<size_t>(t)];
            EXPECT_TRUE(list.empty()) << "thread " << t << ", " << answerName(answer) << ": " << list.size()
                                      << " results differ, first " << list.front();
        }
    }
}

}  // namespace
