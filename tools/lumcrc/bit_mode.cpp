// Bit mode through the bit-stream exports.
#include "bit_mode.h"

#include <array>
#include <cstdio>
#include <vector>

#include "inputs.h"
#include "status_text.h"

namespace lumcrc {
namespace {

// Reads the first count bytes, or fewer at the end; false with error set when reading fails.
bool readStart(InputFile& file, size_t count, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.resize(count);
    size_t had = 0;
    while (had < count) {
        const int64_t got = file.readSome(bytes.data() + had, count - had, error);
        if (got < 0) return false;
        if (got == 0) break;
        had += static_cast<size_t>(got);
    }
    bytes.resize(had);
    return true;
}

std::string hexBytes(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        if (i != 0) text += ' ';
        text += digits;
    }
    return text;
}

}  // namespace

bool bitModeLine(const NamedCrc& crc, const std::string& inputName, const BitRun& run, std::string& line,
                 std::string& error) {
    InputFile file(inputName);
    if (!file.error().empty()) {
        error = file.error();
        return false;
    }
    const size_t needed = (static_cast<size_t>(run.bitLen) + 7) / 8;
    std::vector<uint8_t> src;
    if (!readStart(file, needed, src, error)) return false;
    if (src.size() < needed) {
        error = "has " + std::to_string(src.size()) + " bytes, " + std::to_string(run.bitLen) + " bits need " +
                std::to_string(needed);
        return false;
    }
    // One export call writes width / 8 bytes, one more when the CRC starts within a byte.
    std::array<uint8_t, 5> placed{};
    const LumStatus status = crc.bitExport->bits(src.data(), run.srcBitOffset, placed.data(), run.dstBitOffset, run.bitLen);
    if (status != lumStatusOk) {
        error = statusText(status);
        return false;
    }
    line = hexBytes(placed.data(), crc.model.width / 8 + (run.dstBitOffset % 32 != 0 ? 1 : 0));
    return true;
}

}  // namespace lumcrc
