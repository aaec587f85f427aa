// lumcrc: prints the CRC of each input, one line each, or checks lines written before.
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bit_mode.h"
#include "check.h"
#include "checksum_lines.h"
#include "crc_jobs.h"
#include "inputs.h"
#include "messages.h"
#include "models.h"
#include "options.h"

namespace lumcrc {
namespace {

using lumcrcmodels::CrcModel;

std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

void printList() {
    const char* format = "%-24s %-5s %-11s %-10s %-5s %-6s %-10s %-10s %-10s %s\n";
    std::printf(format, "name", "width", "poly", "init", "refin", "refout", "xorout", "check", "residue", "aliases");
    for (const NamedCrc& crc : namedCrcs()) {
        const CrcModel& m = crc.model;
        std::string aliases;
        for (const std::string& alias : m.aliases) aliases += (aliases.empty() ? "" : ",") + alias;
        std::printf(format, m.name.c_str(), std::to_string(m.width).c_str(), hex(m.poly).c_str(),
                    ("0x" + hexDigits(m.init, m.width)).c_str(), m.refin ? "true" : "false",
                    m.refout ? "true" : "false", ("0x" + hexDigits(m.xorout, m.width)).c_str(),
                    ("0x" + hexDigits(m.check, m.width)).c_str(), ("0x" + hexDigits(m.residue, m.width)).c_str(),
                    aliases.c_str());
    }
}

// The CRC the options name, or a message.
std::optional<NamedCrc> chooseCrc(const Options& o, std::string& error) {
    if (!o.poly) {
        const NamedCrc* crc = findNamedCrc(o.cksum ? "CRC-32/CKSUM" : o.crcName);
        if (crc == nullptr) {
            error = unknownCrcMessage(o.crcName);
            return std::nullopt;
        }
        return *crc;
    }
    const auto width = static_cast<uint32_t>(std::bit_width(*o.poly)) - 1;
    if (width != 8 && width != 16 && width != 24 && width != 32) {
        error = "polynomial " + hex(*o.poly) + " has no CRC width of 8, 16, 24 or 32 (give it with its top term)";
        return std::nullopt;
    }
    NamedCrc crc{{"poly", {}, width, *o.poly, o.init, o.refin, o.refout, o.xorout, 0, 0}, nullptr, "lumsCRC_8u", false};
    error = lumcrcmodels::modelError(crc.model);
    if (!error.empty()) return std::nullopt;
    return crc;
}

// The CRC of the nine digits, the catalogue's check input.
void printCheckValue(const CrcModel& model) {
    lumcrcmodels::ModelCrc crc(model);
    const std::string digits = "123456789";
    crc.update(reinterpret_cast<const uint8_t*>(digits.data()), digits.size());
    std::printf("%s\n", plainLine(model, crc.value(), "\"123456789\"", true).c_str());
}

// cksum's CRC: the length, least significant byte first and without its
// leading zero bytes, follows the data.
uint32_t cksumValue(const CrcModel& model, uint32_t reg, uint64_t size) {
    lumcrcmodels::ModelCrc crc(model, reg);
    for (; size != 0; size >>= 8) {
        const auto byte = static_cast<uint8_t>(size);
        crc.update(&byte, 1);
    }
    return crc.value();
}

int computeAll(const Options& o, const NamedCrc& crc, Progress& progress) {
    int failures = 0;
    const std::vector<std::string> names = o.inputs.empty() ? std::vector<std::string>{"-"}
                                                            : expandInputs(o.inputs, o.recursive, failures);
    std::vector<CrcTask> tasks;
    for (const std::string& name : names) tasks.push_back({name, &crc.model});
    computeCrcs(tasks, {o.jobs, o.chunkSize}, progress, [&](const CrcTask& task, const CrcOutcome& outcome) {
        if (!outcome.error.empty()) {
            fail(task.name + ": " + outcome.error);
            ++failures;
            return;
        }
        std::string line;
        if (o.cksum) {
            const auto name = o.inputs.empty() ? std::nullopt : std::optional(task.name);
            line = cksumLine(cksumValue(crc.model, outcome.reg, outcome.size), outcome.size, name);
        } else {
            const uint32_t value = lumcrcmodels::finishRegister(crc.model, outcome.reg);
            line = o.tag ? tagLine(crc.model, value, task.name, !o.zero) : plainLine(crc.model, value, task.name, !o.zero);
        }
        std::printf("%s%c", line.c_str(), o.zero ? '\0' : '\n');
    });
    return failures == 0 ? 0 : kExitFailed;
}

int bitModeAll(const Options& o, const NamedCrc& crc) {
    if (crc.bitExport == nullptr) {
        fail("bit mode works with crc16, crc24a, crc24b and crc24c only");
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
    if (o.list) {
        printList();
        return 0;
    }
    std::string error;
    const std::optional<NamedCrc> crc = chooseCrc(o, error);
    if (!crc) {
        fail(error);
        return kExitUsage;
    }
    if (o.checkValue) {
        printCheckValue(crc->model);
        return 0;
    }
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
