// Writing and reading checksum lines, with the escaping coreutils uses for awkward names.
#include "checksum_lines.h"

#include <cstdio>

namespace lumcrc {
namespace {

// Turns CRCs and file names into text lines and parses such lines back. A leading backslash marks
// a line whose name is escaped; the writers add it exactly when escaping changes the name, and the
// parser unescapes only when it is there. The two sides must therefore change together, or names
// with backslashes or line breaks no longer survive the round trip.
bool needsEscaping(const std::string& name) { return name.find_first_of("\\\n\r") != std::string::npos; }

std::string escape(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// The name an escaped line holds; nullopt for an escape coreutils never writes.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and makes the name invalid.
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\') out += '\\';
        else if (text[i] == 'n') out += '\n';
        else if (text[i] == 'r') out += '\r';
        else return std::nullopt;
    }
    return out;
}

bool isHexDigits(std::string_view text) {
    // The search finds nothing wrong in an empty text, so emptiness is tested separately.
    return !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

std::string hexDigits(uint32_t crc, uint32_t width) {
    char text[16];
    // Pads with leading zeros, so 0xab at width 24 becomes 0000ab; the parser's caller compares
    // the digit count with the width.
    std::snprintf(text, sizeof(text), "%0*x", static_cast<int>(width / 4), crc);
    return text;
}

std::string checkedName(const std::string& name) {
    // A name with only a backslash stays as it is, but once a newline forces escaping its
    // backslashes are doubled too.
    return name.find('\n') != std::string::npos ? "\\" + escape(name) : name;
}

std::string plainLine(const lumcrcmodels::CrcModel& model, uint32_t crc, const std::string& name) {
    const std::string lead = needsEscaping(name) ? "\\" : "";
    return lead + hexDigits(crc, model.width) + " " + escape(name);
}

std::string tagLine(const lumcrcmodels::CrcModel& model, uint32_t crc, const std::string& name) {
    const std::string lead = needsEscaping(name) ? "\\" : "";
    return lead + model.name + " (" + escape(name) + ") = " + hexDigits(crc, model.width);
}

std::string cksumLine(uint32_t crc, uint64_t size, const std::optional<std::string>& name) {
    std::string line = std::to_string(crc) + " " + std::to_string(size);
    return name ? line + " " + *name : line;
}

std::optional<ChecksumLine> parseChecksumLine(std::string_view line) {
    const bool escaped = line.starts_with('\\');
    if (escaped) line.remove_prefix(1);
    ChecksumLine parsed;
    std::string_view rawName;
    const size_t open = line.find(" (");
    // Searching from the right lets a name contain the separator itself: "X (a) = b) = 12" gives
    // the name "a) = b" and the digits "12".
    const size_t close = line.rfind(") = ");
    // The text before the parenthesis must be one word, so "cbf43926 a (b) = c" is read as a plain
    // line.
    if (open != std::string_view::npos && open > 0 && close != std::string_view::npos && open < close &&
        line.substr(0, open).find(' ') == std::string_view::npos) {
        parsed.modelName = line.substr(0, open);
        rawName = line.substr(open + 2, close - open - 2);
        parsed.digits = line.substr(close + 4);
    } else {
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        parsed.digits = line.substr(0, space);
        // Only the first space separates; further ones belong to the name.
        rawName = line.substr(space + 1);
    }
    if (!isHexDigits(parsed.digits) || rawName.empty()) return std::nullopt;
    const std::optional<std::string> name = escaped ? unescape(rawName) : std::optional(std::string(rawName));
    if (!name) return std::nullopt;
    parsed.name = *name;
    return parsed;
}

}  // namespace lumcrc
