// The lines the tool writes and reads back: "CRC NAME", BSD-style tags and cksum's own form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lumcrc.h"

namespace lumcrc {

// A CRC of width bits takes this many hex digits.
constexpr size_t digitCount(uint32_t width) { return (width + 3) / 4; }

// The CRC as digitCount(width) lowercase hex digits.
std::string hexDigits(const LumCrcValue& crc, uint32_t width);

// The value of up to 32 hex digits (digits of a line that parseChecksumLine took).
LumCrcValue hexValue(std::string_view digits);

// "[\]CRC NAME" and "[\]MODEL (NAME) = CRC": a name with a backslash, newline
// or carriage return is written with them escaped and the line led by a
// backslash, unless escaping is off (-z, where lines end with NUL). A plain
// line whose name starts with a blank or '*' takes sha256sum's two-character
// separator, so that reading it back keeps them.
std::string plainLine(const std::string& digits, const std::string& name, bool escapeName);
std::string tagLine(const std::string& crcName, const std::string& digits, const std::string& name, bool escapeName);
// The name as a check result gives it: like sha256sum -c, escaped (and led
// by a backslash) only when it holds a newline, which would break the line.
std::string checkedName(const std::string& name);

// What cksum prints: the CRC with the length folded in, in decimal, the size
// and the name as it is (none for standard input when no file was named).
std::string cksumLine(uint32_t crc, uint64_t size, const std::optional<std::string>& name);

// The name SFV lines are checked with (CRC-32/ISO-HDLC, by its common name).
inline constexpr std::string_view kSfvCrc = "crc32";

// A line of a checksum file: modelName is empty for the plain form, the tag's
// for the tagged one and kSfvCrc for SFV's "NAME CRC32".
struct ChecksumLine {
    std::string modelName;
    std::string digits;
    std::string name;
};

// How a line without a tag is read: the plain form has as many digits as the
// command line's CRC; in a file with SFV's ';' comments, SFV's form comes first.
struct UntaggedForms {
    size_t plainDigits;
    bool sfvFirst;
};

// One line without its line end (CRLF's carriage return too); nullopt when it
// is no CRC line, or holds a NUL. Blank and comment lines are the caller's.
std::optional<ChecksumLine> parseChecksumLine(std::string_view line, const UntaggedForms& forms);

}  // namespace lumcrc
