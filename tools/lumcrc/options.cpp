// The command line through getopt_long, with coreutils' wording for unknown
// options; numbers are taken as text and parsed strictly here.
#include "options.h"

#include <getopt.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "lumee9.h"
#include "messages.h"
#include "numbers.h"

namespace lumcrc {
namespace {

// The upper bounds for --chunk-size (1 GiB) and --jobs: takeNumbers refuses a larger number with
// an error, it does not clamp it.
constexpr uint64_t kLargestChunk = uint64_t{1} << 30;
constexpr uint64_t kMostJobs = 1024;
constexpr WideNumber kLargestPoly = (WideNumber{1} << 65) - 1;  // width 64 with its top term
// By default one job per CPU the process may run on, up to about the number
// past which the build machine's page cache and memory gave no more (see the
// README's figures).
constexpr unsigned kMostDefaultJobs = 16;

// Printed as it stands by --help. Its defaults and limits are written out by hand, so a change to
// kMostDefaultJobs, for one, has to be repeated in the text of --jobs.
constexpr const char* kHelp = R"(Usage: lumcrc [OPTION]... [FILE]...
Print the CRC of each FILE, or of standard input when there is none, one line each.
With no FILE, or when FILE is -, read standard input.

Choosing the CRC:
  -a, --crc=NAME        a CRC by name or alias, in any case (default crc24a); see --list
  -p, --poly=POLY       any CRC of width 1 to 64 by its polynomial, top term included
                          (0x...), with:
  -i, --init=INIT         the register's initial value (default 0)
      --refin             input bytes are taken least significant bit first
      --refout            the register is reflected before the final XOR
      --xorout=XOROUT     XORed into the CRC at the end (default 0)
      --cksum           print what cksum prints: CRC-32/CKSUM with the length, in
                          decimal, then the size and the name
  -l, --list            list the CRCs with their parameters, check values and aliases
      --check-value     print the CRC of the nine digits "123456789"

Output and checking:
      --tag             write BSD-style lines: NAME (FILE) = CRC
  -z, --zero            end each line with NUL, not newline, and do not escape names
  -c, --check           read CRC lines from the FILEs and check them
      --ignore-missing  with --check: no failure and no line for files that do not exist
      --quiet           with --check: print no OK lines
      --status          with --check: print nothing; the exit status tells
      --strict          with --check: improperly formatted lines make the exit status 1
  -w, --warn            with --check: report each improperly formatted line

Reading:
  -r, --recursive       read the files under directories, in name order
  -j, --jobs=N          jobs; a large file is read in pieces at once, each by two
                          threads taking turns (default: the CPUs this process
                          may run on, up to 16)
      --chunk-size=BYTES  bytes read at a time, and the smallest piece (default 1 MiB)
      --progress        show progress on standard error even when it is no terminal
      --no-progress     show no progress

Bit mode, for MSB-first CRCs:
  -b, --bits=LEN        the CRC of the first LEN bits, most significant bit of each
                          byte first, in hex; crc16 and crc24a/b/c print destination
                          bytes as their bit-stream exports mask the input and place
                          the CRC, with:
      --src-offset=BITS   bits below this offset count as zeros
      --dst-offset=BITS   destination bit of the CRC's lowest bit (mod 32, at most 8)

  -h, --help            print this help and exit
  -V, --version         print the version and exit

Numbers are decimal or hex with 0x.

Examples:
  lumcrc -a crc32 archive.zip                 the CRC-32 of zip, gzip and PNG
  lumcrc -a crc32c --tag *.bin > sums         BSD-style lines, read back by: lumcrc -c sums
  lumcrc -c album.sfv                         check an SFV file
  lumcrc --poly 0x18005 --refin --refout --init 0xFFFF frame.bin   CRC-16/MODBUS by its parameters
  lumcrc --cksum big.img                      the same line as cksum, from all CPUs
  lumcrc -a crc24c --bits 39 --dst-offset 7 dci.bin   bit mode, as lumsCRC24c_1u places the CRC
  lumcrc -a CRC-11/NR --bits 20 uci.bin       38.212's gCRC11 of a 20-bit payload

Exit status: 0 when all went well, 1 when an input could not be read or a check
failed, 2 for a bad option. See lumcrc(1) for the check-file formats.
)";

// The long options without a short form.
enum LongOnly : int {
    // The values start above any character code, so that what getopt_long returns for these
    // options cannot be mistaken for a short option's letter or for its '?'.
    kRefin = 256,
    kRefout,
    kXorout,
    kCksum,
    kCheckValue,
    kTag,
    kIgnoreMissing,
    kQuiet,
    kStatus,
    kStrict,
    kChunkSize,
    kProgress,
    kNoProgress,
    kSrcOffset,
    kDstOffset,
};

// With a null flag pointer getopt_long returns the last field, which is the case take() switches
// on; a long option with a short form returns the same letter. The 28 entries are 27 options and
// the all-zero one that getopt_long needs to find the end, so a new option has to raise the size
// too.
constexpr std::array<option, 28> kLongOptions = {{
    {"crc", required_argument, nullptr, 'a'},
    {"poly", required_argument, nullptr, 'p'},
    {"init", required_argument, nullptr, 'i'},
    {"refin", no_argument, nullptr, kRefin},
    {"refout", no_argument, nullptr, kRefout},
    {"xorout", required_argument, nullptr, kXorout},
    {"cksum", no_argument, nullptr, kCksum},
    {"list", no_argument, nullptr, 'l'},
    {"check-value", no_argument, nullptr, kCheckValue},
    {"tag", no_argument, nullptr, kTag},
    {"zero", no_argument, nullptr, 'z'},
    {"check", no_argument, nullptr, 'c'},
    {"ignore-missing", no_argument, nullptr, kIgnoreMissing},
    {"quiet", no_argument, nullptr, kQuiet},
    {"status", no_argument, nullptr, kStatus},
    {"strict", no_argument, nullptr, kStrict},
    {"warn", no_argument, nullptr, 'w'},
    {"recursive", no_argument, nullptr, 'r'},
    {"jobs", required_argument, nullptr, 'j'},
    {"chunk-size", required_argument, nullptr, kChunkSize},
    {"progress", no_argument, nullptr, kProgress},
    {"no-progress", no_argument, nullptr, kNoProgress},
    {"bits", required_argument, nullptr, 'b'},
    {"src-offset", required_argument, nullptr, kSrcOffset},
    {"dst-offset", required_argument, nullptr, kDstOffset},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};
// A colon marks a letter that takes an argument. These must agree with the entries of kLongOptions
// that share the letters, since both forms end in the same case of take().
constexpr const char* kShortOptions = "a:p:i:lzcwrj:b:hV";

std::string versionText() {
    const LumLibraryVersion* v = lumeGetLibVersion();
    // Zero-filled, so that a code of up to four characters is followed by the NUL that appending
    // it as a C string needs.
    char target[5] = {};
    std::copy(std::begin(v->targetCode), std::end(v->targetCode), target);
    return "lumcrc " + std::to_string(v->versionMajor) + "." + std::to_string(v->versionMinor) + "." +
           std::to_string(v->versionPatch) + "\nlibrary: " + v->libraryName + ", version " + v->versionText +
           ", revision " + std::to_string(v->revision) + ", target " + target + ", built " + v->buildDateText + "\n";
}

// The jobs by default: the CPUs of the affinity mask (taskset, cgroups'
// cpusets), not the machine's, which would start idle threads that only compete.
unsigned defaultJobs() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // A mask wider than cpu_set_t (over 1024 CPUs) fails: then the machine's count.
    const unsigned count = ::sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? static_cast<unsigned>(CPU_COUNT(&cpus))
                                                                            : std::thread::hardware_concurrency();
    // The lower bound also covers hardware_concurrency, which may return 0 when it cannot tell. So
    // 0 gives 1 job, 6 gives 6 and 64 gives 16; an explicit --jobs may go up to kMostJobs.
    return std::clamp(count, 1u, kMostDefaultJobs);
}

// The numeric options as given, parsed once every option is known.
struct NumberText {
    // name is kept as a pointer, not copied; NumberTexts passes string literals, which last for
    // the whole run. Error messages show it as the option's spelling.
    explicit NumberText(const char* name) : option(name) {}
    const char* option;
    std::string text;
    bool given = false;
};

// Parsing waits until the command line has been read, so a number that is given twice counts only
// in its last form, and an earlier malformed one goes unnoticed.
struct NumberTexts {
    NumberText poly{"--poly"}, init{"--init"}, xorout{"--xorout"}, bits{"--bits"}, srcOffset{"--src-offset"},
        dstOffset{"--dst-offset"}, chunkSize{"--chunk-size"}, jobs{"--jobs"};
};

// What was given, by name, for the checks of options that go together.
struct Given {
    // Kept apart from Options because a value there does not tell whether it was given: --init 0
    // without --poly is an error even though 0 is the default. Only options that appear in
    // kExclusive or kNeeds have a flag here.
    bool crc = false, poly = false, init = false, refin = false, refout = false, xorout = false, cksum = false,
         tag = false, check = false, quiet = false, status = false, ignoreMissing = false, strict = false, warn = false,
         zero = false, bits = false, srcOffset = false, dstOffset = false;
};

// One option taken from getopt_long; false for an option it did not know.
bool take(int code, const char* argument, Options& o, NumberTexts& t, Given& g) {
    // Sets two flags for two readers: n.given makes takeNumbers parse the text, and given feeds
    // combinationProblem. argument is not null here, because the options that come this way are
    // declared with a required argument and getopt_long reports a missing one as '?'.
    const auto number = [&](NumberText& n, bool& given) {
        n.text = argument;
        n.given = given = true;
    };
    switch (code) {
        case 'a':
            o.crcName = argument;
            g.crc = true;
            break;
        case 'p':
            number(t.poly, g.poly);
            break;
        case 'i':
            number(t.init, g.init);
            break;
        case kRefin:
            o.refin = g.refin = true;
            break;
        case kRefout:
            o.refout = g.refout = true;
            break;
        case kXorout:
            number(t.xorout, g.xorout);
            break;
        case kCksum:
            o.cksum = g.cksum = true;
            break;
        case 'l':
            o.list = true;
            break;
        case kCheckValue:
            o.checkValue = true;
            break;
        case kTag:
            o.tag = g.tag = true;
            break;
        case 'z':
            o.zero = g.zero = true;
            break;
        case 'c':
            o.check = g.check = true;
            break;
        case kIgnoreMissing:
            o.ignoreMissing = g.ignoreMissing = true;
            break;
        case kQuiet:
            o.quiet = g.quiet = true;
            break;
        case kStatus:
            o.status = g.status = true;
            break;
        case kStrict:
            o.strict = g.strict = true;
            break;
        case 'w':
            o.warn = g.warn = true;
            break;
        case 'r':
            o.recursive = true;
            break;
        // --jobs and --chunk-size go with every other option, so they have no flag in Given and do
        // not use number().
        case 'j':
            t.jobs.text = argument;
            t.jobs.given = true;
            break;
        case kChunkSize:
            t.chunkSize.text = argument;
            t.chunkSize.given = true;
            break;
        // progress has three states: the later of --progress and --no-progress wins, and when
        // neither is given it stays unset and run() asks whether standard error is a terminal.
        case kProgress:
            o.progress = true;
            break;
        case kNoProgress:
            o.progress = false;
            break;
        case 'b':
            number(t.bits, g.bits);
            break;
        case kSrcOffset:
            number(t.srcOffset, g.srcOffset);
            break;
        case kDstOffset:
            number(t.dstOffset, g.dstOffset);
            break;
        // getopt_long returns '?' for an unknown or ambiguous option and for a missing or unwanted
        // argument. 'h' and 'V' do not get here, as parseOptions handles them first.
        default:
            return false;
    }
    return true;
}

// One rule about two options. Pointers to members let the rules be plain tables that one loop
// checks against any Given; the names are the spellings for the message.
struct Pair {
    bool Given::*first;
    const char* firstName;
    bool Given::*second;
    const char* secondName;
};

// Options that make no sense together, and options that only mean something with another.
constexpr Pair kExclusive[] = {
    {&Given::poly, "--poly", &Given::crc, "--crc"},       {&Given::cksum, "--cksum", &Given::crc, "--crc"},
    {&Given::cksum, "--cksum", &Given::poly, "--poly"},   {&Given::cksum, "--cksum", &Given::tag, "--tag"},
    {&Given::cksum, "--cksum", &Given::check, "--check"}, {&Given::tag, "--tag", &Given::check, "--check"},
    {&Given::bits, "--bits", &Given::tag, "--tag"},       {&Given::bits, "--bits", &Given::check, "--check"},
    {&Given::zero, "--zero", &Given::check, "--check"},
};
// These rules work one way: the first option needs the second, not the reverse. Together with
// kExclusive they also rule out longer combinations: --cksum with --init fails because --init
// needs --poly, and adding --poly then clashes with --cksum.
constexpr Pair kNeeds[] = {
    {&Given::init, "--init", &Given::poly, "--poly"},
    {&Given::refin, "--refin", &Given::poly, "--poly"},
    {&Given::refout, "--refout", &Given::poly, "--poly"},
    {&Given::xorout, "--xorout", &Given::poly, "--poly"},
    {&Given::quiet, "--quiet", &Given::check, "--check"},
    {&Given::status, "--status", &Given::check, "--check"},
    {&Given::ignoreMissing, "--ignore-missing", &Given::check, "--check"},
    {&Given::strict, "--strict", &Given::check, "--check"},
    {&Given::warn, "--warn", &Given::check, "--check"},
    {&Given::srcOffset, "--src-offset", &Given::bits, "--bits"},
    {&Given::dstOffset, "--dst-offset", &Given::bits, "--bits"},
};

// Why the options given do not go together; empty when they do.
std::string combinationProblem(const Given& g) {
    // Only the first broken rule is reported, in table order, and clashes come before missing
    // partners: --cksum --check --init 1 is told about --cksum and --check, not about --init.
    for (const Pair& p : kExclusive) {
        if (g.*p.first && g.*p.second) {
            return std::string(p.firstName) + " and " + p.secondName + " cannot be used together";
        }
    }
    for (const Pair& p : kNeeds) {
        if (g.*p.first && !(g.*p.second)) return std::string(p.firstName) + " is only meaningful with " + p.secondName;
    }
    return {};
}

// Every number given, parsed and range-checked; false with error set.
bool takeNumbers(const NumberTexts& t, Options& o, std::string& error) {
    // Parses one number into out. An option that was not given leaves out at its default, and once
    // error is set later calls do nothing, so the first problem in the order of the calls below is
    // the one reported. largest must fit the type of out, because the cast at the end would cut
    // off higher bits without notice.
    const auto take = [&](const NumberText& n, uint64_t smallest, WideNumber largest, auto& out) {
        if (!n.given || !error.empty()) return;
        const std::optional<WideNumber> value = parseNumber(n.option, n.text, largest, error);
        // parseNumber checks only the upper end; the lower one is checked here, so that --jobs 0
        // and --chunk-size 0 are refused.
        if (value && *value < smallest)
            error = std::string(n.option) + ": '" + n.text + "' is below " + std::to_string(smallest);
        if (value && error.empty()) out = static_cast<std::remove_reference_t<decltype(out)>>(*value);
    };
    WideNumber poly = 0;
    take(t.poly, 0, kLargestPoly, poly);
    // Set only when given, because chooseCrc takes a set poly, even zero, as the request for a CRC
    // by parameters. After a failed parse it holds 0, but then this function returns false and the
    // options are not used.
    if (t.poly.given) o.poly = poly;
    // Only the 64-bit range is checked here. Whether init and xorout fit the CRC's width is left
    // to crcByParameters, which derives the width from the polynomial.
    take(t.init, 0, UINT64_MAX, o.init);
    take(t.xorout, 0, UINT64_MAX, o.xorout);
    take(t.chunkSize, 1, kLargestChunk, o.chunkSize);
    take(t.jobs, 1, kMostJobs, o.jobs);
    // o.bits stays unset without --bits, and run() enters bit mode only when it is set. The limits
    // are INT32_MAX because the bit-stream exports take their lengths and offsets as int32_t.
    if (t.bits.given) {
        BitRun run{0, 0, 0};
        take(t.bits, 1, INT32_MAX, run.bitLen);
        take(t.srcOffset, 0, INT32_MAX, run.srcBitOffset);
        take(t.dstOffset, 0, INT32_MAX, run.dstBitOffset);
        // Only the offset within a 32-bit word counts: a 24-bit CRC at offset 8 ends at bit 31,
        // the word's last. So 39 passes as 7, and 41 is refused as 9. Without the test of error, a
        // failure reported by take could be replaced by this one.
        if (error.empty() && run.dstBitOffset % 32 > 8) {
            error = "--dst-offset: '" + t.dstOffset.text + "' is above 8 (mod 32): the CRC would not fit";
        }
        o.bits = run;
    }
    return error.empty();
}

// An empty message means that getopt_long has already printed the reason, so only the hint is
// added. Both go to standard error, which keeps standard output free for results.
int usageError(const std::string& message) {
    if (!message.empty()) fail(message);
    std::fputs("Try 'lumcrc --help' for more information.\n", stderr);
    return kExitUsage;
}

}  // namespace

// Returns nullopt when the run should go on with o filled in; otherwise the status to exit with, 0
// after --help or --version and kExitUsage after an error already reported. In that second case o
// may be half filled and must not be used.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    // getopt_long's own messages name argv[0]: the tool's name, wherever it was started from.
    std::vector<char*> arguments(argv, argv + argc);
    // A writable array, because getopt_long takes its arguments as char*, not const char*.
    // Replacing the first pointer in the copied vector leaves main's argv as it was.
    static char name[] = "lumcrc";
    arguments[0] = name;
    NumberTexts texts;
    Given given;
    // Set before the numbers are taken, so that takeNumbers overwrites it only when --jobs was
    // given.
    o.jobs = defaultJobs();
    ::optind = 1;
    for (;;) {
        const int code = ::getopt_long(argc, arguments.data(), kShortOptions, kLongOptions.data(), nullptr);
        if (code == -1) break;
        // --help and --version act as soon as they are met: whatever follows them is not looked
        // at, and neither combinations nor numbers are checked. A bad option before them still
        // ends the run first.
        if (code == 'h') {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (code == 'V') {
            std::fputs(versionText().c_str(), stdout);
            return 0;
        }
        if (!take(code, ::optarg, o, texts, given)) return usageError("");  // getopt_long has said why
    }
    // getopt_long moves the operands behind the options as it goes, so "a.bin -z b.bin" leaves
    // a.bin and b.bin from optind on. It reorders the vector, not argv, so the names must be taken
    // from the vector, and only after the loop has ended.
    o.inputs.assign(arguments.begin() + ::optind, arguments.end());
    // Combinations come before numbers, so a malformed --init without --poly is reported as
    // lacking --poly, not as a bad number.
    if (const std::string problem = combinationProblem(given); !problem.empty()) return usageError(problem);
    std::string error;
    if (!takeNumbers(texts, o, error)) {
        // A bad number gets its message without the hint to --help that usageError would add; the
        // exit status is the same.
        fail(error);
        return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace lumcrc
