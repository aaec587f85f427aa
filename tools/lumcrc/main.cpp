// lumcrc: prints the CRC of each input, one line each, like cksum.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "bit_mode.h"
#include "inputs.h"
#include "lumee9.h"
#include "models.h"
#include "status_text.h"
#include "stream_crc.h"

namespace lumcrc {
namespace {

constexpr int kExitInputFailed = 1;
constexpr int kExitUsage = 2;
constexpr int32_t kLargestChunk = 1 << 30;

struct Options {
    std::string crcName = "crc24a";
    uint64_t poly = 0;
    uint32_t init = 0;
    bool list = false;
    BitRun bits{0, 0, 0};
    int32_t chunkSize = 1 << 20;
    std::vector<std::string> inputs;
    bool polyGiven = false;
    bool bitMode = false;
};

void fail(const std::string& message) { std::fprintf(stderr, "lumcrc: %s\n", message.c_str()); }

std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string versionText() {
    const LumLibraryVersion* v = lumeGetLibVersion();
    return std::string("lumcrc with ") + v->libraryName + " " + v->versionText + ", built " + v->buildDateText;
}

// Parses the command line; returns an exit code when the run ends here (help, version, a bad option).
std::optional<int> parse(int argc, char** argv, Options& o) {
    CLI::App app{"Prints the CRC of each FILE (standard input for -), or of \"123456789\" when given none."};
    app.footer(
        "Examples:\n"
        "  lumcrc --crc CRC-32/MPEG-2 capture.bin\n"
        "  lumcrc --poly 0x1C867 --init 0xFFFF - < block.bin\n"
        "  lumcrc --crc crc24c --bits 39 --dst-offset 7 dci.bin");
    app.set_version_flag("-V,--version", versionText());
    auto* crc =
        app.add_option("-c,--crc", o.crcName, "CRC by name, see --list")->type_name("NAME")->capture_default_str();
    auto* poly = app.add_option("-p,--poly", o.poly, "generic CRC of this polynomial, top term included (0x...)")
                     ->type_name("POLY")
                     ->excludes(crc);
    app.add_option("-i,--init", o.init, "initial value of the generic CRC (default 0)")->type_name("INIT")->needs(poly);
    app.add_flag("-l,--list", o.list, "list the CRCs by name, with their parameters and check values");
    auto* bits = app.add_option("-b,--bits", o.bits.bitLen, "bit mode: the CRC of this many bits, as destination bytes")
                     ->type_name("LEN")
                     ->check(CLI::Range(1, INT32_MAX));
    app.add_option("--src-offset", o.bits.srcBitOffset, "bit mode: bits below this offset count as zeros")
        ->type_name("BITS")
        ->check(CLI::Range(0, INT32_MAX))
        ->needs(bits);
    app.add_option("--dst-offset", o.bits.dstBitOffset,
                   "bit mode: destination bit of the CRC's lowest bit (mod 32, <= 8)")
        ->type_name("BITS")
        ->check(CLI::Range(0, INT32_MAX))
        ->needs(bits);
    app.add_option("--chunk-size", o.chunkSize, "bytes read and computed at a time")
        ->type_name("BYTES")
        ->check(CLI::Range(1, kLargestChunk))
        ->capture_default_str();
    app.add_option("FILE", o.inputs, "files to read; - is standard input");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        fail(e.what());
        return kExitUsage;
    }
    o.polyGiven = poly->count() > 0;
    o.bitMode = bits->count() > 0;
    return std::nullopt;
}

// value as 0x and width / 4 hex digits.
std::string hexOfWidth(uint32_t value, unsigned width) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%0*x", static_cast<int>(width / 4), value);
    return text;
}

void printList() {
    const char* format = "%-20s %-5s %-12s %-10s %-10s %-10s %s\n";
    std::printf(format, "name", "width", "poly", "init", "xorout", "check", "computed by");
    for (const auto models : {libraryModels(), catalogueModels()}) {
        for (const Model& m : models) {
            const unsigned width = widthOf(m);
            const std::string by = m.fixed == nullptr
                                       ? "lumsCRC_8u"
                                       : std::string(m.fixed->byteName) + ", bit mode " + std::string(m.fixed->bitName);
            std::printf(format, std::string(m.name).c_str(), std::to_string(width).c_str(), hex(m.poly).c_str(),
                        hexOfWidth(m.init, width).c_str(), hexOfWidth(m.xorout, width).c_str(),
                        hexOfWidth(m.check, width).c_str(), by.c_str());
        }
    }
}

// The model the options name, or an error message.
std::optional<Model> chooseModel(const Options& o, std::string& error) {
    if (o.polyGiven) return polyModel(o.poly, o.init);
    const std::optional<Model> model = findModel(o.crcName);
    if (!model) error = "unknown CRC '" + o.crcName + "' (lumcrc --list shows the names)";
    return model;
}

// Derives the model's table, which also checks its width; false with an error message.
bool makeTable(const Model& model, LumCRCOptPoly& table, std::string& error) {
    const LumStatus status = lumsGenCRCOptPoly_8u(model.poly, &table);
    const unsigned width = widthOf(model);
    if (status == lumStatusBadCrcWidth) {
        error = "polynomial " + hex(model.poly) + " has no CRC width of 8, 16, 24 or 32 (give it with its top term)";
    } else if (status != lumStatusOk) {
        error = hex(model.poly) + ": " + statusText(status);
    } else if (width < 32 && (model.init >> width) != 0) {
        error = "init " + hex(model.init) + " does not fit in " + std::to_string(width) + " bits";
    }
    return error.empty();
}

// One input's line of output, or false with the reason reported.
bool crcOfInput(Input& input, const Model& model, const LumCRCOptPoly& table, std::vector<uint8_t>& buffer) {
    StreamCrc crc(model, table);
    for (;;) {
        const std::span<const uint8_t> piece = input.read(buffer);
        if (piece.empty()) break;
        if (const LumStatus status = crc.add(piece); status != lumStatusOk) {
            fail(input.name() + ": " + statusText(status));
            return false;
        }
    }
    if (!input.error().empty()) {
        fail(input.name() + ": " + input.error());
        return false;
    }
    std::printf("%0*x %s\n", static_cast<int>(widthOf(model) / 4), crc.value(), input.name().c_str());
    return true;
}

bool bitsOfInput(Input& input, const Model& model, const BitRun& run, std::vector<uint8_t>& buffer) {
    const size_t needed = bytesCovered(run);
    if (!readExactly(input, needed, buffer)) {
        const std::string reason = !input.error().empty()
                                       ? input.error()
                                       : "has " + std::to_string(buffer.size()) + " bytes, " +
                                             std::to_string(run.bitLen) + " bits need " + std::to_string(needed);
        fail(input.name() + ": " + reason);
        return false;
    }
    PlacedBits placed;
    if (const LumStatus status = placeCrcBits(model, buffer, run, placed); status != lumStatusOk) {
        fail(input.name() + ": " + statusText(status));
        return false;
    }
    std::printf("%s %s\n", hexBytes(placed).c_str(), input.name().c_str());
    return true;
}

int run(const Options& o) {
    if (o.list) {
        printList();
        return 0;
    }
    std::string error;
    const std::optional<Model> model = chooseModel(o, error);
    LumCRCOptPoly table{};  // derived once, for every input; built-in polynomials ignore it
    if (!model || !makeTable(*model, table, error)) {
        fail(error);
        return kExitUsage;
    }
    if (o.bitMode && model->fixed == nullptr) {
        fail("bit mode works with crc16, crc24a, crc24b and crc24c only");
        return kExitUsage;
    }
    std::vector<uint8_t> buffer(o.bitMode ? 0 : static_cast<size_t>(o.chunkSize));
    bool allRead = true;
    const auto one = [&](Input&& input) {
        allRead &= o.bitMode ? bitsOfInput(input, *model, o.bits, buffer) : crcOfInput(input, *model, table, buffer);
    };
    if (o.inputs.empty()) one(Input::checkString());
    for (const std::string& name : o.inputs) one(Input(name));
    if (std::fflush(stdout) != 0) {
        fail(std::string("standard output: ") + std::strerror(errno));
        return kExitInputFailed;
    }
    return allRead ? 0 : kExitInputFailed;
}

}  // namespace
}  // namespace lumcrc

int main(int argc, char** argv) {
    lumcrc::Options options;
    if (const std::optional<int> exitCode = lumcrc::parse(argc, argv, options)) return *exitCode;
    try {
        return lumcrc::run(options);
    } catch (const std::exception& e) {  // out of memory for the buffer, say
        lumcrc::fail(e.what());
        return lumcrc::kExitInputFailed;
    }
}
