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

// A CRC the tool knows by name, as --list shows it; its model is made on demand.
struct ListedCrc {
    std::string name;
    std::vector<std::string> aliases;
    // The parameters; for the catalogue's models also the check value and residue,
    // which the library's own names get from their model.
    LumCrcCatalogueEntry parameters;
    bool inCatalogue;                      // made by name; the library's own names, by parameters
    const BitExport* bitExport = nullptr;  // bit mode through liblumee9; null: through lumcrc_compute_bits
};

// A CRC ready to compute.
struct NamedCrc {
    std::string name;
    LumCrcModel model{};  // what every CRC of this name is computed with
    const BitExport* bitExport = nullptr;
};

// The library's names (crc16, crc24a/b/c, gcrc16, t10dif, crc32-msb), then the catalogue's,
// with the common names crc32, crc32b and crc32c among their aliases.
const std::vector<ListedCrc>& listedCrcs();

// By name or alias, in any case; null when there is none.
const ListedCrc* findListedCrc(std::string_view name);

// "unknown CRC 'NAME'; the closest: A, B, C (lumcrc --list shows them all)".
std::string unknownCrcMessage(std::string_view name);

// The listed CRC with its model from liblumcrc; when it refuses, its status,
// and a model that every computing call refuses in turn.
LumCrcStatus makeCrc(const ListedCrc& listed, NamedCrc& crc);

// The CRC of "123456789" computed with the model.
LumCrcStatus checkValue(const NamedCrc& crc, LumCrcValue& value);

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
