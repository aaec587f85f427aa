// lumcrc: prints the CRC of each input, one line each, or checks lines written before.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bit_mode.h"
#include "check.h"
#include "checksum_lines.h"
#include "crc_compute.h"
#include "crc_jobs.h"
#include "inputs.h"
#include "messages.h"
#include "models.h"
#include "options.h"

namespace lumcrc {
namespace {

// The polynomial as --poly takes it, with its top term.
WideNumber withTopTerm(const LumCrcCatalogueEntry& p) { return wideValue(p.poly) | WideNumber{1} << p.width; }

std::string prefixedDigits(const LumCrcValue& value, uint32_t width) { return "0x" + hexDigits(value, width); }

// The catalogue's parameters as it lists them; the library's own names with
// the check value and residue of their model. False with a message when
// liblumcrc refused it.
bool listedParameters(const ListedCrc& listed, LumCrcCatalogueEntry& p) {
    p = listed.parameters;
    if (listed.inCatalogue) return true;
    NamedCrc crc;
    LumCrcStatus status = makeCrc(listed, crc);
    if (status == lumcrcStatusOk) status = checkValue(crc, p.check);
    if (status != lumcrcStatusOk) {
        fail(listed.name + ": " + crcStatusText(status));
        return false;
    }
    p.residue = crc.model.residue;
    return true;
}

// One row of strings per CRC, each column padded to its widest entry; 1
// when liblumcrc refused one of the library's own names.
int printList() {
    int status = 0;
    std::vector<std::vector<std::string>> rows = {
        {"name", "width", "poly", "init", "refin", "refout", "xorout", "check", "residue", "aliases"}};
    for (const ListedCrc& crc : listedCrcs()) {
        LumCrcCatalogueEntry p{};
        if (!listedParameters(crc, p)) {
            status = kExitFailed;
            continue;
        }
        std::string aliases;
        for (const std::string& alias : crc.aliases) aliases += (aliases.empty() ? "" : ",") + alias;
        rows.push_back({crc.name, std::to_string(p.width), hexText(withTopTerm(p)), prefixedDigits(p.init, p.width),
                        p.refin ? "true" : "false", p.refout ? "true" : "false", prefixedDigits(p.xorout, p.width),
                        prefixedDigits(p.check, p.width), prefixedDigits(p.residue, p.width), aliases});
    }
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i + 1 < row.size(); ++i) line += row[i] + std::string(widths[i] - row[i].size() + 1, ' ');
        line += row.back();
        while (line.ends_with(' ')) line.pop_back();
        std::printf("%s\n", line.c_str());
    }
    return status;
}

// The CRC the options name, or a message.
std::optional<NamedCrc> chooseCrc(const Options& o, std::string& error) {
    if (o.poly) return crcByParameters({*o.poly, o.init, o.refin, o.refout, o.xorout}, error);
    const ListedCrc* listed = findListedCrc(o.cksum ? "CRC-32/CKSUM" : o.crcName);
    if (listed == nullptr) {
        error = unknownCrcMessage(o.crcName);
        return std::nullopt;
    }
    NamedCrc crc;
    if (const LumCrcStatus status = makeCrc(*listed, crc); status != lumcrcStatusOk) {
        error = listed->name + ": " + crcStatusText(status);
        return std::nullopt;
    }
    return crc;
}

// The CRC of the nine digits, the catalogue's check input, computed here.
int printCheckValue(const NamedCrc& crc) {
    LumCrcValue value{};
    const LumCrcStatus status = checkValue(crc, value);
    if (status != lumcrcStatusOk) {
        fail(crcStatusText(status));
        return kExitFailed;
    }
    std::printf("%s\n", plainLine(hexDigits(value, crc.model.width), "\"123456789\"", true).c_str());
    return 0;
}

// cksum's CRC: the length, least significant byte first and without its
// leading zero bytes, follows the data.
LumCrcStatus cksumValue(const LumCrcModel& model, const LumCrcValue& dataCrc, uint64_t size, LumCrcValue& crc) {
    uint8_t length[8];
    size_t count = 0;
    for (; size != 0; size >>= 8) length[count++] = static_cast<uint8_t>(size);
    LumCrcValue lengthCrc{};
    const LumCrcStatus status = computeCrc(model, length, count, lengthCrc);
    return status != lumcrcStatusOk ? status : combineCrcs(model, dataCrc, lengthCrc, count, crc);
}

// The output line for an input's CRC; empty with error set when liblumcrc refused.
std::string crcLine(const Options& o, const NamedCrc& crc, const CrcTask& task, const CrcOutcome& outcome,
                    std::string& error) {
    if (!o.cksum) {
        const std::string digits = hexDigits(outcome.crc, crc.model.width);
        return o.tag ? tagLine(crc.name, digits, task.name, !o.zero) : plainLine(digits, task.name, !o.zero);
    }
    LumCrcValue value{};
    const LumCrcStatus status = cksumValue(crc.model, outcome.crc, outcome.size, value);
    if (status != lumcrcStatusOk) {
        error = crcStatusText(status);
        return {};
    }
    const auto name = o.inputs.empty() ? std::nullopt : std::optional(task.name);
    return cksumLine(static_cast<uint32_t>(value.low), outcome.size, name);
}

int computeAll(const Options& o, const NamedCrc& crc, Progress& progress) {
    int failures = 0;
    const std::vector<std::string> names = o.inputs.empty() ? std::vector<std::string>{"-"}
                                                            : expandInputs(o.inputs, o.recursive, failures);
    std::vector<CrcTask> tasks;
    for (const std::string& name : names) tasks.push_back({name, &crc});
    computeCrcs(tasks, {o.jobs, o.chunkSize}, progress, [&](const CrcTask& task, const CrcOutcome& outcome) {
        std::string error = outcome.error;
        const std::string line = error.empty() ? crcLine(o, crc, task, outcome, error) : std::string();
        if (!error.empty()) {
            fail(task.name + ": " + error);
            ++failures;
            return;
        }
        std::printf("%s%c", line.c_str(), o.zero ? '\0' : '\n');
    });
    return failures == 0 ? 0 : kExitFailed;
}

int bitModeAll(const Options& o, const NamedCrc& crc) {
    if (const std::string problem = bitModeProblem(crc, *o.bits); !problem.empty()) {
        fail(problem);
        return kExitUsage;
    }
    int status = 0;
    for (const std::string& name : o.inputs.empty() ? std::vector<std::string>{"-"} : o.inputs) {
        std::string line, error;
        if (bitModeLine(crc, name, *o.bits, line, error)) {
            std::printf("%s %s%c", line.c_str(), name.c_str(), o.zero ? '\0' : '\n');
        } else {
            fail(name + ": " + error);
            status = kExitFailed;
        }
    }
    return status;
}

int run(const Options& o) {
    if (o.list) return printList();
    std::string error;
    const std::optional<NamedCrc> crc = chooseCrc(o, error);
    if (!crc) {
        fail(error);
        return kExitUsage;
    }
    if (o.checkValue) return printCheckValue(*crc);
    if (o.bits) return bitModeAll(o, *crc);
    Progress progress(o.progress.value_or(::isatty(STDERR_FILENO) == 1));
    return o.check ? checkAll(o, *crc, progress) : computeAll(o, *crc, progress);
}

}  // namespace
}  // namespace lumcrc

namespace lumcrc {
namespace {

// Output that could not be written is a failure, however the run went
// otherwise: --help into a full disk as much as a CRC line.
int finishOutput(int status) {
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    if (std::fclose(stdout) != 0 || failedBefore) {
        fail(errno != 0 ? "write error: " + errnoText(errno) : "write error");
        return kExitFailed;
    }
    return status;
}

}  // namespace
}  // namespace lumcrc

int main(int argc, char** argv) {
    lumcrc::Options options;
    if (const std::optional<int> exitCode = lumcrc::parseOptions(argc, argv, options)) {
        return lumcrc::finishOutput(*exitCode);
    }
    return lumcrc::finishOutput(lumcrc::run(options));
}
