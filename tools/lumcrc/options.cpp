// The command line through CLI11; numbers are taken as text and parsed strictly here.
#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>
#include <type_traits>
#include <thread>

#include "lumee9.h"
#include "messages.h"
#include "numbers.h"
#include "reflect_paths.h"

namespace lumcrc {
namespace {

constexpr uint64_t kLargestChunk = uint64_t{1} << 30;
constexpr uint64_t kMostJobs = 1024;
constexpr uint64_t kLargestPoly = 0x1FFFFFFFF;  // width 32 with its top term
// By default one job per core, up to about the number past which the build
// machine's page cache and memory gave no more (see the README's figures).
constexpr unsigned kMostDefaultJobs = 16;

std::string versionText() {
    const LumLibraryVersion* v = lumeGetLibVersion();
    // The array starts zeroed so that the copied code is followed by a terminator; this holds
    // while targetCode has at most four characters.
    char target[5] = {};
    std::copy(std::begin(v->targetCode), std::end(v->targetCode), target);
    return "lumcrc " + std::to_string(v->versionMajor) + "." + std::to_string(v->versionMinor) + "." +
           std::to_string(v->versionPatch) + "\nlibrary: " + v->libraryName + ", version " + v->versionText +
           ", revision " + std::to_string(v->revision) + ", target " + target + ", built " + v->buildDateText +
           "\nbit reversal: " + lumcrcmodels::reflectPathName(lumcrcmodels::chosenReflectPath());
}

// The numeric options as given, parsed once CLI11 is done, and the two progress flags.
struct NumberTexts {
    // CLI11 keeps references to these members and writes to them during parse, so the object must
    // outlive that call. Keeping text lets parseNumber apply its own rules in place of CLI11's
    // conversions.
    std::string poly, init, xorout, bits, srcOffset, dstOffset, chunkSize, jobs;
    bool progress = false, noProgress = false;
};

// Handles to options owned by the CLI::App, valid only while it lives. takeNumbers uses their
// counts to tell an option that was given from one left at its default.
struct Flags {
    CLI::Option* poly;
    CLI::Option* init;
    CLI::Option* xorout;
    CLI::Option* bits;
    CLI::Option* srcOffset;
    CLI::Option* dstOffset;
    CLI::Option* chunkSize;
    CLI::Option* jobs;
    CLI::Option* progress;
    CLI::Option* noProgress;
};

// Binds each option to a field of o or t and states which options go together. CLI11 enforces
// needs and excludes while parsing, so later code need not test for, say, --init without --poly.
// An option must be declared before another can refer to it, which fixes part of the order here.
Flags declare(CLI::App& app, Options& o, NumberTexts& t) {
    Flags f{};
    auto* crc = app.add_option("-a,--crc", o.crcName, "CRC by name or alias, any case; see --list")
                    ->type_name("NAME")
                    ->capture_default_str();
    // The exclusion concerns an explicit --crc only; the default name in crcName does not count as
    // given.
    f.poly = app.add_option("-p,--poly", t.poly, "any CRC by its polynomial, top term included (0x...)")
                 ->type_name("POLY")
                 ->excludes(crc);
    f.init = app.add_option("-i,--init", t.init, "with --poly: the register's initial value (default 0)")
                 ->type_name("INIT")
                 ->needs(f.poly);
    app.add_flag("--refin", o.refin, "with --poly: input bytes are taken least significant bit first")->needs(f.poly);
    app.add_flag("--refout", o.refout, "with --poly: the register is reflected before the final XOR")->needs(f.poly);
    f.xorout = app.add_option("--xorout", t.xorout, "with --poly: XORed into the CRC at the end (default 0)")
                   ->type_name("XOROUT")
                   ->needs(f.poly);
    app.add_flag("-l,--list", o.list, "list the CRCs by name, with their parameters, check values and aliases");
    app.add_flag("--check-value", o.checkValue, "print the CRC of the nine digits \"123456789\" instead of reading");
    auto* tag = app.add_flag("--tag", o.tag, "write BSD-style lines: NAME (FILE) = CRC");
    auto* check = app.add_flag("-c,--check", o.check, "read CRC lines from the FILEs and check them")->excludes(tag);
    app.add_flag("--quiet", o.quiet, "with --check: print no OK lines")->needs(check);
    app.add_flag("--status", o.status, "with --check: print nothing; the exit status tells")->needs(check);
    app.add_flag("-r,--recursive", o.recursive, "read the files under directories, in name order");
    // The CRC is fixed for --cksum, so options that choose another one or another form of output
    // are excluded. chooseCrc then looks up CRC-32/CKSUM in place of crcName.
    app.add_flag("--cksum", o.cksum, "print what cksum prints: CRC-32/CKSUM with the length, decimal, size, name")
        ->excludes(crc)
        ->excludes(f.poly)
        ->excludes(tag)
        ->excludes(check);
    f.jobs = app.add_option("-j,--jobs", t.jobs, "threads; a large file is read in pieces at once (default: cores, up to 16)")
                 ->type_name("N");
    f.progress = app.add_flag("--progress", t.progress, "show progress on standard error even when it is no terminal");
    f.noProgress = app.add_flag("--no-progress", t.noProgress, "show no progress")->excludes(f.progress);
    f.bits = app.add_option("-b,--bits", t.bits, "bit mode: the CRC of this many bits, as destination bytes")
                 ->type_name("LEN")
                 ->excludes(tag)
                 ->excludes(check);
    f.srcOffset = app.add_option("--src-offset", t.srcOffset, "bit mode: bits below this offset count as zeros")
                      ->type_name("BITS")
                      ->needs(f.bits);
    f.dstOffset = app.add_option("--dst-offset", t.dstOffset, "bit mode: destination bit of the CRC's lowest bit (mod 32, <= 8)")
                      ->type_name("BITS")
                      ->needs(f.bits);
    f.chunkSize = app.add_option("--chunk-size", t.chunkSize, "bytes read at a time, and the smallest piece (default 1 MiB)")
                      ->type_name("BYTES");
    app.add_option("FILE", o.inputs, "files to read (standard input when none, or for -); with --check, CRC lists");
    return f;
}

// Every number given, parsed and range-checked; false with error set.
bool takeNumbers(const Flags& f, const NumberTexts& t, Options& o, std::string& error) {
    // Does nothing when the option is absent, which leaves the default in out, or when an earlier
    // option failed, so the first error is the one reported. The limits passed as largest also
    // keep the final cast from losing bits, so a new call must choose one that fits its target's
    // type.
    const auto take = [&](CLI::Option* flag, const std::string& text, uint64_t smallest, uint64_t largest, auto& out) {
        if (flag->count() == 0 || !error.empty()) return;
        const std::optional<uint64_t> value = parseNumber(flag->get_name(), text, largest, error);
        if (value && *value < smallest) error = flag->get_name() + ": '" + text + "' is below " + std::to_string(smallest);
        // error is tested again because a value below smallest has parsed well but must not be
        // stored.
        if (value && error.empty()) out = static_cast<std::remove_reference_t<decltype(out)>>(*value);
    };
    uint64_t poly = 0;
    take(f.poly, t.poly, 0, kLargestPoly, poly);
    // Set only when the option was given, because chooseCrc takes the mere presence of o.poly as
    // the choice of a polynomial over a name.
    if (f.poly->count() > 0) o.poly = poly;
    take(f.init, t.init, 0, UINT32_MAX, o.init);
    take(f.xorout, t.xorout, 0, UINT32_MAX, o.xorout);
    take(f.chunkSize, t.chunkSize, 1, kLargestChunk, o.chunkSize);
    take(f.jobs, t.jobs, 1, kMostJobs, o.jobs);
    // The offsets need --bits, so they are read only here. Creating o.bits is what switches run to
    // bit mode, and offsets not given stay 0.
    if (f.bits->count() > 0) {
        BitRun run{0, 0, 0};
        take(f.bits, t.bits, 1, INT32_MAX, run.bitLen);
        take(f.srcOffset, t.srcOffset, 0, INT32_MAX, run.srcBitOffset);
        take(f.dstOffset, t.dstOffset, 0, INT32_MAX, run.dstBitOffset);
        // Only the offset within a 32-bit word counts: 39 % 32 is 7 and passes, while 41 % 32 is 9
        // and is refused. At 8, a 24-bit CRC ends exactly at bit 32.
        if (error.empty() && run.dstBitOffset % 32 > 8) {
            error = "--dst-offset: '" + t.dstOffset + "' is above 8 (mod 32): the CRC would not fit";
        }
        o.bits = run;
    }
    return error.empty();
}

}  // namespace

// Parses in two steps: CLI11 settles which options are present and fit together, then takeNumbers
// turns the texts into numbers. nullopt means the run goes on; on any exit status the options may
// be only partly filled and must not be used.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Prints the CRC of each FILE, or of standard input when there is none, one line each."};
    app.footer(
        "Examples:\n"
        "  lumcrc -a CRC-32/ISO-HDLC archive.zip      the CRC-32 of zip, gzip and PNG\n"
        "  lumcrc -a crc-32c --tag *.bin > sums       BSD-style lines, read back by: lumcrc -c sums\n"
        "  lumcrc --poly 0x18005 --refin --refout --init 0xFFFF frame.bin   CRC-16/MODBUS by its parameters\n"
        "  lumcrc --cksum big.img                     the same line as cksum, from all cores\n"
        "  lumcrc -a crc24c --bits 39 --dst-offset 7 dci.bin   bit mode, as lumsCRC24c_1u places the CRC\n"
        "Exit status: 0 when all went well, 1 when an input could not be read or a check failed, 2 for a bad option.");
    app.set_version_flag("-V,--version", versionText());
    NumberTexts texts;
    const Flags flags = declare(app, o, texts);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing, with the Success code; app.exit
        // then prints their text and gives the status. Real errors do not go through app.exit, so
        // they come out as one line from fail and with kExitUsage instead of CLI11's own codes.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        fail(e.what());
        return kExitUsage;
    }
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 64 cores
    // become 16. This has to come before takeNumbers, or it would overwrite the value of --jobs.
    o.jobs = std::clamp(std::thread::hardware_concurrency(), 1u, kMostDefaultJobs);
    // With neither flag, o.progress stays unset and run decides by the terminal. The two flags
    // exclude each other, so the order of these lines does not matter.
    if (texts.progress) o.progress = true;
    if (texts.noProgress) o.progress = false;
    std::string error;
    if (!takeNumbers(flags, texts, o, error)) {
        fail(error);
        return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace lumcrc
