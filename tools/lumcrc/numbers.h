// Numbers on the command line: decimal or 0x hex, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumcrc {

// Wide enough for a 64-bit CRC's polynomial with its top term, 65 bits.
__extension__ typedef unsigned __int128 WideNumber;

// text as an unsigned number no larger than largest. No sign, no octal (a
// decimal number does not start with 0), no blanks, nothing empty; otherwise
// nullopt with error set to "OPTION: 'TEXT' ...".
std::optional<WideNumber> parseNumber(std::string_view option, std::string_view text, WideNumber largest,
                                      std::string& error);

// "0x1f" and the like: lowercase hex digits without leading zeros.
std::string hexText(WideNumber value);

}  // namespace lumcrc
