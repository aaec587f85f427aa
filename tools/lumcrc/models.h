// The CRCs the tool knows by name: the library's own and the whole catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crc_models.h"
#include "lumee9.h"

namespace lumcrc {

using lumcrcmodels::CrcModel;

using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);

// A fixed CRC's bit-stream export, for bit mode.
struct BitExport {
    std::string_view name;
    BitCrcFn bits;
};

struct NamedCrc {
    CrcModel model;
    const BitExport* bitExport = nullptr;  // null: no bit mode
    std::string_view computedBy;           // the export that computes it
    bool library = false;                  // one of the library's own names, not the catalogue's
};

// The library's names (crc16, crc24a/b/c, gcrc16, t10dif, crc32-msb), then the catalogue's,
// with the common names crc32, crc32b and crc32c among their aliases.
const std::vector<NamedCrc>& namedCrcs();

// By name or alias, in any case; null when there is none.
const NamedCrc* findNamedCrc(std::string_view name);

// "unknown CRC 'NAME'; the closest: A, B, C (lumcrc --list shows them all)".
std::string unknownCrcMessage(std::string_view name);

}  // namespace lumcrc
