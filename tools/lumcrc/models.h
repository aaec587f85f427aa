// The CRCs the tool knows: the library's own names, the whole catalogue and
// any parameters, each one liblumcrc model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lumcrc.h"
#include "lumee9.h"
#include "numbers.h"

namespace lumcrc {

using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);

// A fixed CRC's bit-stream export, for bit mode.
struct BitExport {
    std::string_view name;
    BitCrcFn bits;
};

struct NamedCrc {
    std::string name;
    std::vector<std::string> aliases;
    LumCrcModel model;  // what every CRC of this name is computed with
    LumCrcValue check;  // the CRC of "123456789", as --list shows it
    LumCrcValue residue;
    const BitExport* bitExport = nullptr;  // bit mode through liblumee9; null: through lumcrc_compute_bits
    LumCrcStatus status = lumcrcStatusOk;  // liblumcrc's answer when the model was made; not Ok: not to be used
};

// The CRC of "123456789" computed with the model.
LumCrcStatus checkValue(const NamedCrc& crc, LumCrcValue& value);

// The library's names (crc16, crc24a/b/c, gcrc16, t10dif, crc32-msb), then the catalogue's,
// with the common names crc32, crc32b and crc32c among their aliases.
const std::vector<NamedCrc>& namedCrcs();

// By name or alias, in any case; null when there is none.
const NamedCrc* findNamedCrc(std::string_view name);

// "unknown CRC 'NAME'; the closest: A, B, C (lumcrc --list shows them all)".
std::string unknownCrcMessage(std::string_view name);

// A CRC by its parameters, the polynomial with its top term (--poly).
struct Parameters {
    WideNumber poly;
    uint64_t init;
    bool refin;
    bool refout;
    uint64_t xorout;
};

// The CRC named "poly" with these parameters; nullopt with error set when they make none.
std::optional<NamedCrc> crcByParameters(const Parameters& parameters, std::string& error);

}  // namespace lumcrc
