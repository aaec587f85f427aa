// The lines the tool writes and reads back: "CRC NAME", BSD-style tags and cksum's own form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crc_models.h"

namespace lumcrc {

// The CRC as width / 4 hex digits.
std::string hexDigits(uint32_t crc, uint32_t width);

// "[\]CRC NAME" and "[\]MODEL (NAME) = CRC": a name with a backslash, newline
// or carriage return is written with them escaped and the line led by a backslash.
std::string plainLine(const lumcrcmodels::CrcModel& model, uint32_t crc, const std::string& name);
std::string tagLine(const lumcrcmodels::CrcModel& model, uint32_t crc, const std::string& name);
// The name as a check result gives it: like sha256sum -c, escaped (and led
// by a backslash) only when it holds a newline, which would break the line.
std::string checkedName(const std::string& name);

// What cksum prints: the CRC with the length folded in, in decimal, the size
// and the name as it is (none for standard input when no file was named).
std::string cksumLine(uint32_t crc, uint64_t size, const std::optional<std::string>& name);

// A line of a checksum file; modelName is empty for the plain form.
struct ChecksumLine {
    std::string modelName;
    std::string digits;
    std::string name;
};
std::optional<ChecksumLine> parseChecksumLine(std::string_view line);

}  // namespace lumcrc
