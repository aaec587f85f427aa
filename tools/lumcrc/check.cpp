// Checking: each checksum file read line by line in bounded memory, its lines
// checked in batches, the CRCs computed as for any input and reported, like
// sha256sum -c, in the lines' order.
#include "check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "checksum_lines.h"
#include "crc_compute.h"
#include "crc_jobs.h"
#include "inputs.h"
#include "messages.h"

namespace lumcrc {
namespace {

// No CRC line comes near this: a tag, a path of PATH_MAX with every byte
// escaped, and the digits. A longer one is no CRC list (/dev/zero, a binary).
constexpr size_t kLongestLine = 64 * 1024;
// Lines checked at a time: enough to keep every job busy, little memory.
constexpr size_t kBatchLines = 1024;

// A checksum file's lines, one at a time, from a buffer of fixed size.
class LineReader {
public:
    enum class Result { line, tooLong, end, failed };

    explicit LineReader(InputFile& file) : file_(file), buffer_(2 * kLongestLine) {}

    // The next line without its newline; a view into the buffer until the next call.
    Result next(std::string_view& line, std::string& error) {
        for (;;) {
            const char* start = buffer_.data() + begin_;
            if (const void* newline = std::memchr(start, '\n', end_ - begin_)) {
                const auto length = static_cast<size_t>(static_cast<const char*>(newline) - start);
                if (length > kLongestLine) return Result::tooLong;
                line = {start, length};
                begin_ += length + 1;
                return Result::line;
            }
            if (end_ - begin_ > kLongestLine) return Result::tooLong;
            if (ended_) {
                if (begin_ == end_) return Result::end;
                line = {start, end_ - begin_};  // a last line without its newline
                begin_ = end_;
                return Result::line;
            }
            if (!fill(error)) return Result::failed;
        }
    }

private:
    bool fill(std::string& error) {
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        end_ -= begin_;
        begin_ = 0;
        const int64_t got =
            file_.readSome(reinterpret_cast<uint8_t*>(buffer_.data() + end_), buffer_.size() - end_, error);
        if (got < 0) return false;
        ended_ = got == 0;
        end_ += static_cast<size_t>(got);
        return true;
    }

    InputFile& file_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
};

// Verifies files against recorded CRCs. Each list is read whole and its lines are parsed into
// tasks, with the wanted values in a parallel queue; the tasks then go to computeCrcs, whose
// ordered reports are matched to that queue. One tally is shared by all lists, so the warnings and
// the exit status come once, after the last list.
struct Tally {
    size_t improper = 0;
    size_t unreadable = 0;
    size_t mismatched = 0;
    bool failed = false;
};

// One checksum file's progress: the lines waiting to be checked and what came of them.
struct ListState {
    std::vector<CrcTask> tasks;
    std::deque<LumCrcValue> expected;
    size_t proper = 0;    // lines that named a file and a CRC
    size_t verified = 0;  // files read and compared
};

// The CRCs lines are checked with: the command line's, and each one a tag
// or SFV names, made once when the first line names it.
class LineCrcs {
public:
    explicit LineCrcs(const NamedCrc& commandLine) : commandLine_(commandLine) {}

    struct LineCrc {
        const NamedCrc* crc;  // null for a name the tool does not know
        uint32_t width;       // known even when liblumcrc refused the model
    };

    // A model liblumcrc refused is kept: the files checked with it report its refusal.
    LineCrc of(const ChecksumLine& line) {
        if (line.modelName.empty() || line.modelName == commandLine_.name) {
            return {&commandLine_, commandLine_.model.width};
        }
        const ListedCrc* listed = findListedCrc(line.modelName);
        if (listed == nullptr) return {nullptr, 0};
        auto [made, added] = made_.try_emplace(listed);
        if (added) makeCrc(*listed, made->second);
        return {&made->second, listed->parameters.width};
    }

private:
    const NamedCrc& commandLine_;
    std::map<const ListedCrc*, NamedCrc> made_;
};

void say(const Options& o, const std::string& name, const char* verdict, bool ok) {
    // With status set no verdict is printed, while quiet hides only the OK ones.
    if (o.status || (ok && o.quiet)) return;
    std::printf("%s: %s\n", checkedName(name).c_str(), verdict);
}

void checkBatch(const Options& o, Progress& progress, ListState& list, Tally& tally) {
    computeCrcs(list.tasks, {o.jobs, o.chunkSize}, progress, [&](const CrcTask& task, const CrcOutcome& outcome) {
        const LumCrcValue wanted = list.expected.front();
        list.expected.pop_front();
        if (outcome.missing && o.ignoreMissing) return;
        if (!outcome.error.empty()) {
            fail(task.name + ": " + outcome.error);
            say(o, task.name, "FAILED open or read", false);
            ++tally.unreadable;
            return;
        }
        ++list.verified;
        if (!sameValue(outcome.crc, wanted)) {
            say(o, task.name, "FAILED", false);
            ++tally.mismatched;
        } else {
            say(o, task.name, "OK", true);
        }
    });
    list.tasks.clear();
}

// Takes one line of the list: skipped, queued for checking, or counted as improper.
void takeLine(LineCrcs& crcs, std::string_view text, UntaggedForms& forms, ListState& list, bool& improper) {
    if (text.ends_with('\r')) text.remove_suffix(1);    // CRLF lists
    if (text.empty() || text.starts_with('#')) return;  // blank lines and comments, as sha256sum skips them
    if (text.starts_with(';')) {                        // SFV's comments
        forms.sfvFirst = true;
        return;
    }
    const std::optional<ChecksumLine> line = parseChecksumLine(text, forms);
    const LineCrcs::LineCrc named = line ? crcs.of(*line) : LineCrcs::LineCrc{nullptr, 0};
    if (named.crc == nullptr || line->digits.size() != digitCount(named.width)) {
        improper = true;
        return;
    }
    ++list.proper;
    list.tasks.push_back({line->name, named.crc});
    list.expected.push_back(hexValue(line->digits));
}

void improperLine(const Options& o, const std::string& listName, size_t number, Tally& tally) {
    ++tally.improper;
    if (o.warn && !o.status) fail(listName + ": " + std::to_string(number) + ": improperly formatted CRC line");
}

void checkFile(const Options& o, const std::string& listName, const NamedCrc& crc, Progress& progress, Tally& tally) {
    InputFile file(listName);
    if (!file.error().empty()) {
        fail(listName + ": " + file.error());
        tally.failed = true;
        return;
    }
    LineReader reader(file);
    UntaggedForms forms{digitCount(crc.model.width), false};
    LineCrcs crcs(crc);
    ListState list;
    std::string_view text;
    std::string error;
    size_t number = 0;
    bool abandoned = false;
    for (LineReader::Result got; (got = reader.next(text, error)) != LineReader::Result::end;) {
        ++number;
        if (got == LineReader::Result::failed || got == LineReader::Result::tooLong) {
            if (got == LineReader::Result::tooLong) improperLine(o, listName, number, tally);
            fail(listName + ": " +
                 (got == LineReader::Result::failed ? error
                                                    : "line " + std::to_string(number) + " is longer than " +
                                                          std::to_string(kLongestLine) + " bytes: not read further"));
            abandoned = tally.failed = true;
            break;
        }
        bool improper = false;
        takeLine(crcs, text, forms, list, improper);
        if (improper) improperLine(o, listName, number, tally);
        if (list.tasks.size() == kBatchLines) checkBatch(o, progress, list, tally);
    }
    checkBatch(o, progress, list, tally);
    if (abandoned) return;
    if (list.proper == 0) {
        fail(listName + ": no properly formatted CRC lines found");
        tally.failed = true;
    } else if (o.ignoreMissing && list.verified == 0) {
        fail(listName + ": no file was verified");
        tally.failed = true;
    }
}

void warn(const Options& o, size_t count, const char* one, const char* many) {
    if (count == 0 || o.status) return;
    std::fprintf(stderr, "lumcrc: WARNING: %zu %s\n", count, count == 1 ? one : many);
}

}  // namespace

int checkAll(const Options& o, const NamedCrc& crc, Progress& progress) {
    Tally tally;
    for (const std::string& name : o.inputs.empty() ? std::vector<std::string>{"-"} : o.inputs) {
        checkFile(o, name, crc, progress, tally);
    }
    warn(o, tally.improper, "line is improperly formatted", "lines are improperly formatted");
    warn(o, tally.unreadable, "listed file could not be read", "listed files could not be read");
    warn(o, tally.mismatched, "computed CRC did NOT match", "computed CRCs did NOT match");
    const bool improperFails = o.strict && tally.improper > 0;
    return tally.failed || improperFails || tally.unreadable > 0 || tally.mismatched > 0 ? kExitFailed : 0;
}

}  // namespace lumcrc
