// Bit mode through liblumee9's bit-stream exports, or lumcrc_compute_bits.
#include "bit_mode.h"

#include <array>
#include <cstdio>
#include <vector>

#include "checksum_lines.h"
#include "crc_compute.h"
#include "inputs.h"
#include "status_text.h"

namespace lumcrc {
namespace {

// Reads the first count bytes, or fewer at the end; false with error set when reading fails.
bool readStart(InputFile& file, size_t count, std::vector<uint8_t>& bytes, std::string& error) {
    // readSome may give fewer bytes than asked for, so the loop goes on until count bytes are
    // there or it returns 0 at the end of the input.
    bytes.resize(count);
    size_t had = 0;
    while (had < count) {
        const int64_t got = file.readSome(bytes.data() + had, count - had, error);
        if (got < 0) return false;
        if (got == 0) break;
        had += static_cast<size_t>(got);
    }
    // Cut to what arrived: a short input is no failure here, and the caller sees it from the size.
    bytes.resize(had);
    return true;
}

std::string hexBytes(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // Two digits and the terminating null, with one char to spare.
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        if (i != 0) text += ' ';
        text += digits;
    }
    return text;
}

// The exports place the CRC at a bit offset; the others give its value.
bool placedLine(const NamedCrc& crc, const std::vector<uint8_t>& src, const BitRun& run, std::string& line,
                std::string& error) {
    // One export call writes width / 8 bytes, one more when the CRC starts within a byte.
    std::array<uint8_t, 5> placed{};
    // bitExport must not be null here; bitModeLine comes this way only when it is set.
    const LumStatus status = crc.bitExport->bits(src.data(), run.srcBitOffset, placed.data(), run.dstBitOffset, run.bitLen);
    if (status != lumStatusOk) {
        error = statusText(status);
        return false;
    }
    // A 24-bit CRC prints 3 bytes at offset 0 or 32 and 4 at any offset between. That includes 8,
    // where the CRC is moved by a whole byte.
    line = hexBytes(placed.data(), crc.model.width / 8 + (run.dstBitOffset % 32 != 0 ? 1 : 0));
    return true;
}

bool valueLine(const NamedCrc& crc, const std::vector<uint8_t>& src, const BitRun& run, std::string& line,
               std::string& error) {
    uint64_t value = 0;
    // The call takes no offsets, so any in run would go unheeded; bitModeProblem refuses them for
    // these CRCs and has to be asked first.
    const LumCrcStatus status = lumcrc_compute_bits(&crc.model, src.data(), static_cast<size_t>(run.bitLen), &value);
    if (status != lumcrcStatusOk) {
        error = crcStatusText(status);
        return false;
    }
    line = hexDigits({value, 0}, crc.model.width);
    return true;
}

}  // namespace

std::string bitModeProblem(const NamedCrc& crc, const BitRun& run) {
    // The exports take both offsets themselves, so the limits below concern only CRCs computed by
    // lumcrc_compute_bits.
    if (crc.bitExport != nullptr) return {};
    if (crc.model.refin != 0) return "bit mode takes an MSB-first CRC; " + crc.name + " is reflected";
    if (run.srcBitOffset != 0 || run.dstBitOffset != 0) {
        return "--src-offset and --dst-offset place the CRC as the bit-stream exports do: crc16, crc24a, crc24b and "
               "crc24c only";
    }
    return {};
}

bool bitModeLine(const NamedCrc& crc, const std::string& inputName, const BitRun& run, std::string& line,
                 std::string& error) {
    InputFile file(inputName);
    if (!file.error().empty()) {
        error = file.error();
        return false;
    }
    // Rounded up to whole bytes: 13 bits need (13 + 7) / 8 = 2. The cast comes before the
    // addition, so a bitLen near the top of int32_t does not overflow.
    const size_t needed = (static_cast<size_t>(run.bitLen) + 7) / 8;
    std::vector<uint8_t> src;
    if (!readStart(file, needed, src, error)) return false;
    // A short input is an error rather than being filled up with zeros; bytes beyond those needed
    // are not asked for.
    if (src.size() < needed) {
        error = "has " + std::to_string(src.size()) + " bytes, " + std::to_string(run.bitLen) + " bits need " +
                std::to_string(needed);
        return false;
    }
    return crc.bitExport != nullptr ? placedLine(crc, src, run, line, error) : valueLine(crc, src, run, line, error);
}

}  // namespace lumcrc
