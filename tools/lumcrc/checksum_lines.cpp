// Writing and reading checksum lines, with the escaping coreutils uses for awkward names.
#include "checksum_lines.h"

#include <cstdio>

namespace lumcrc {
namespace {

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
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\') out += '\\';
        else if (text[i] == 'n') out += '\n';
        else if (text[i] == 'r') out += '\r';
        else return std::nullopt;
    }
    return out;
}

bool isHexDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

std::string hexDigits(uint32_t crc, uint32_t width) {
    char text[16];
    std::snprintf(text, sizeof(text), "%0*x", static_cast<int>(width / 4), crc);
    return text;
}

std::string checkedName(const std::string& name) {
    return name.find('\n') != std::string::npos ? "\\" + escape(name) : name;
}

std::string plainLine(const lumcrcmodels::CrcModel& model, uint32_t crc, const std::string& name, bool escapeName) {
    const bool escaped = escapeName && needsEscaping(name);
    const bool marked = name.starts_with(' ') || name.starts_with('*');
    return (escaped ? "\\" : "") + hexDigits(crc, model.width) + (marked ? "  " : " ") + (escaped ? escape(name) : name);
}

std::string tagLine(const lumcrcmodels::CrcModel& model, uint32_t crc, const std::string& name, bool escapeName) {
    const bool escaped = escapeName && needsEscaping(name);
    return (escaped ? "\\" : "") + model.name + " (" + (escaped ? escape(name) : name) + ") = " +
           hexDigits(crc, model.width);
}

std::string cksumLine(uint32_t crc, uint64_t size, const std::optional<std::string>& name) {
    std::string line = std::to_string(crc) + " " + std::to_string(size);
    return name ? line + " " + *name : line;
}

namespace {

// "MODEL (NAME) = CRC", the name raw.
std::optional<ChecksumLine> taggedLine(std::string_view line) {
    const size_t open = line.find(" (");
    const size_t close = line.rfind(") = ");
    if (open == std::string_view::npos || open == 0 || close == std::string_view::npos || open > close ||
        line.substr(0, open).find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return ChecksumLine{std::string(line.substr(0, open)), std::string(line.substr(close + 4)),
                        std::string(line.substr(open + 2, close - open - 2))};
}

// "CRC NAME", "CRC  NAME" and "CRC *NAME" (sha256sum's text and binary markers), the name raw.
std::optional<ChecksumLine> plainForm(std::string_view line, size_t digits) {
    if (line.size() <= digits + 1 || line[digits] != ' ' || !isHexDigits(line.substr(0, digits))) return std::nullopt;
    std::string_view name = line.substr(digits + 1);
    if (name.size() > 1 && (name[0] == ' ' || name[0] == '*')) name.remove_prefix(1);
    return ChecksumLine{"", std::string(line.substr(0, digits)), std::string(name)};
}

// SFV's "NAME CRC32", as rhash and others write it; names are never escaped there.
std::optional<ChecksumLine> sfvForm(std::string_view line) {
    const size_t space = line.rfind(' ');
    constexpr size_t kDigits = 8;
    if (space == std::string_view::npos || space == 0 || line.size() - space - 1 != kDigits ||
        !isHexDigits(line.substr(space + 1))) {
        return std::nullopt;
    }
    return ChecksumLine{std::string(kSfvCrc), std::string(line.substr(space + 1)), std::string(line.substr(0, space))};
}

}  // namespace

std::optional<ChecksumLine> parseChecksumLine(std::string_view line, const UntaggedForms& forms) {
    if (line.find('\0') != std::string_view::npos) return std::nullopt;
    const bool escaped = line.starts_with('\\');
    const std::string_view body = escaped ? line.substr(1) : line;
    std::optional<ChecksumLine> parsed = taggedLine(body);
    if (!parsed && !escaped && forms.sfvFirst) parsed = sfvForm(line);
    if (!parsed) parsed = plainForm(body, forms.plainDigits);
    if (!parsed && !escaped && !forms.sfvFirst) parsed = sfvForm(line);
    if (!parsed || !isHexDigits(parsed->digits) || parsed->name.empty()) return std::nullopt;
    if (escaped) {
        const std::optional<std::string> name = unescape(parsed->name);
        if (!name) return std::nullopt;
        parsed->name = *name;
    }
    return parsed;
}

}  // namespace lumcrc
