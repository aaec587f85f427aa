// Numbers on the command line: decimal or 0x hex, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumcrc {

// text as an unsigned number no larger than largest. No sign, no octal (a
// decimal number does not start with 0), no blanks, nothing empty; otherwise
// nullopt with error set to "OPTION: 'TEXT' ...".
std::optional<uint64_t> parseNumber(std::string_view option, std::string_view text, uint64_t largest,
                                    std::string& error);

}  // namespace lumcrc
