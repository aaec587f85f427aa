// Checking: one pass over each checksum file's lines, the CRCs computed as for
// any input and reported, like sha256sum -c, in the lines' order.
#include "check.h"

#include <cstdio>
#include <deque>

#include "checksum_lines.h"
#include "crc_jobs.h"
#include "inputs.h"
#include "messages.h"

namespace lumcrc {
namespace {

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

// The whole checksum file; false with error set.
bool readAll(const std::string& name, std::string& text, std::string& error) {
    InputFile file(name);
    if (!file.error().empty()) {
        error = file.error();
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const int64_t got = file.readSome(reinterpret_cast<uint8_t*>(buffer), sizeof(buffer), error);
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<size_t>(got));
    }
}

// The model a line is checked with: its tag's, or the command line's.
const CrcModel* lineModel(const ChecksumLine& line, const NamedCrc& commandLine) {
    // The command line's model is tried before the table, so a tag carrying its name gets the
    // parameters given there. An unknown tag yields null, and the caller counts the line as
    // improper.
    if (line.modelName.empty() || line.modelName == commandLine.model.name) return &commandLine.model;
    const NamedCrc* tagged = findNamedCrc(line.modelName);
    return tagged != nullptr ? &tagged->model : nullptr;
}


void say(const Options& o, const std::string& name, const char* verdict, bool ok) {
    // With status set no verdict is printed, while quiet hides only the OK ones.
    if (o.status || (ok && o.quiet)) return;
    std::printf("%s: %s\n", checkedName(name).c_str(), verdict);
}

void checkFile(const Options& o, const std::string& listName, const NamedCrc& crc, Progress& progress, Tally& tally) {
    std::string text, error;
    if (!readAll(listName, text, error)) {
        fail(listName + ": " + error);
        tally.failed = true;
        return;
    }
    std::vector<CrcTask> tasks;
    std::deque<uint32_t> expected;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's size; start then passes the size and
        // the loop stops. A blank line does not parse and counts as improper.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::optional<ChecksumLine> line = parseChecksumLine(std::string_view(text).substr(start, end - start));
        start = end + 1;
        const CrcModel* model = line ? lineModel(*line, crc) : nullptr;
        // The digit count must fit the model exactly: a 24-bit CRC needs 6 digits, so an 8-digit
        // one is rejected. The parser has already checked that they are hex, which std::stoul
        // below relies on.
        if (model == nullptr || line->digits.size() != model->width / 4) {
            ++tally.improper;
            continue;
        }
        tasks.push_back({line->name, model});
        expected.push_back(static_cast<uint32_t>(std::stoul(line->digits, nullptr, 16)));
    }
    // A list with some good lines goes on despite bad ones; only a list with none fails as a
    // whole.
    if (tasks.empty()) {
        fail(listName + ": no properly formatted CRC lines found");
        tally.failed = true;
        return;
    }
    computeCrcs(tasks, {o.jobs, o.chunkSize}, progress, [&](const CrcTask& task, const CrcOutcome& outcome) {
        // Reports come in task order, so the front of the queue belongs to this task. It is popped
        // before the error check, since an unreadable file must use up its value too or later
        // files would be compared with the wrong one.
        const uint32_t wanted = expected.front();
        expected.pop_front();
        if (!outcome.error.empty()) {
            fail(task.name + ": " + outcome.error);
            say(o, task.name, "FAILED open or read", false);
            ++tally.unreadable;
        } else if (lumcrcmodels::finishRegister(*task.model, outcome.reg) != wanted) {
            say(o, task.name, "FAILED", false);
            ++tally.mismatched;
        } else {
            say(o, task.name, "OK", true);
        }
    });
}

void warn(const Options& o, size_t count, const char* one, const char* many) {
    if (count == 0 || o.status) return;
    std::fprintf(stderr, "lumcrc: WARNING: %zu %s\n", count, count == 1 ? one : many);
}

}  // namespace

int checkAll(const Options& o, const NamedCrc& crc, Progress& progress) {
    Tally tally;
    // The conditional yields a temporary vector, which the range-for keeps alive for the whole
    // loop. Without inputs the list is read from standard input.
    for (const std::string& name : o.inputs.empty() ? std::vector<std::string>{"-"} : o.inputs) {
        checkFile(o, name, crc, progress, tally);
    }
    warn(o, tally.improper, "line is improperly formatted", "lines are improperly formatted");
    warn(o, tally.unreadable, "listed file could not be read", "listed files could not be read");
    warn(o, tally.mismatched, "computed CRC did NOT match", "computed CRCs did NOT match");
    // Improper lines are warned about but do not change the exit status by themselves.
    return tally.failed || tally.unreadable > 0 || tally.mismatched > 0 ? kExitFailed : 0;
}

}  // namespace lumcrc
