// Writing and reading checksum lines, with the escaping coreutils uses for awkward names.
#include "checksum_lines.h"

namespace lumcrc {
namespace {

// Tests for the same three characters that escape() replaces; one added to only one of the two
// would be written raw or without the leading backslash that tells the reader to unescape.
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
        // Steps onto the escaped character, so the second half of a doubled backslash never starts
        // an escape of its own; a backslash at the very end has nothing to name and refuses the
        // line.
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

std::string hexDigits(const LumCrcValue& crc, uint32_t width) {
    std::string text(digitCount(width), '0');
    for (size_t i = 0; i < text.size(); ++i) {
        // The most significant digit comes first: width 16 gives 4 digits at shifts 12, 8, 4 and
        // 0, while width 82 gives 21, the first at shift 80, which is high >> 16.
        const size_t shift = 4 * (text.size() - 1 - i);
        const uint64_t word = shift < 64 ? crc.low >> shift : crc.high >> (shift - 64);  // no digit spans both
        text[i] = "0123456789abcdef"[word & 0xF];
    }
    return text;
}

LumCrcValue hexValue(std::string_view digits) {
    LumCrcValue value{0, 0};
    for (const char c : digits) {
        // Setting bit 0x20 lowers a letter, so 'F' and 'f' both give 15. Nothing is checked here:
        // other characters would yield garbage, hence isHexDigits beforehand.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        // The top four bits of low must move into high before low is shifted, or they are lost: a
        // 1 followed by 16 zeros ends as high 1, low 0.
        value.high = (value.high << 4) | (value.low >> 60);
        value.low = (value.low << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

std::string checkedName(const std::string& name) {
    return name.find('\n') != std::string::npos ? "\\" + escape(name) : name;
}

std::string plainLine(const std::string& digits, const std::string& name, bool escapeName) {
    const bool escaped = escapeName && needsEscaping(name);
    // plainForm drops one blank or '*' after the separator, so "*x" behind a single blank would
    // come back as "x"; behind two, only the second blank is dropped.
    const bool marked = name.starts_with(' ') || name.starts_with('*');
    return (escaped ? "\\" : "") + digits + (marked ? "  " : " ") + (escaped ? escape(name) : name);
}

std::string tagLine(const std::string& crcName, const std::string& digits, const std::string& name, bool escapeName) {
    const bool escaped = escapeName && needsEscaping(name);
    return (escaped ? "\\" : "") + crcName + " (" + (escaped ? escape(name) : name) + ") = " + digits;
}

std::string cksumLine(uint32_t crc, uint64_t size, const std::optional<std::string>& name) {
    std::string line = std::to_string(crc) + " " + std::to_string(size);
    return name ? line + " " + *name : line;
}

namespace {

// "MODEL (NAME) = CRC", the name raw.
std::optional<ChecksumLine> taggedLine(std::string_view line) {
    // The first " (" and the last ") = " delimit the name, which may therefore hold either: "crc32
    // (a) = b) = 1234abcd" names "a) = b".
    const size_t open = line.find(" (");
    const size_t close = line.rfind(") = ");
    // Past this test close is at least open + 2, since open + 1 holds the parenthesis, so the
    // name's length below cannot wrap; it can be 0, which parseChecksumLine refuses.
    if (open == std::string_view::npos || open == 0 || close == std::string_view::npos || open > close ||
        line.substr(0, open).find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return ChecksumLine{std::string(line.substr(0, open)), std::string(line.substr(close + 4)),
                        std::string(line.substr(open + 2, close - open - 2))};
}

// "CRC NAME", "CRC  NAME" and "CRC *NAME" (sha256sum's text and binary markers), the name raw.
std::optional<ChecksumLine> plainForm(std::string_view line, size_t digits) {
    // The length test comes first: it keeps line[digits] in range and leaves at least one
    // character for the name.
    if (line.size() <= digits + 1 || line[digits] != ' ' || !isHexDigits(line.substr(0, digits))) return std::nullopt;
    std::string_view name = line.substr(digits + 1);
    // A name that is just "*" or one blank is kept, as removing it would leave none.
    if (name.size() > 1 && (name[0] == ' ' || name[0] == '*')) name.remove_prefix(1);
    return ChecksumLine{"", std::string(line.substr(0, digits)), std::string(name)};
}

// SFV's "NAME CRC32", as rhash and others write it; names are never escaped there.
std::optional<ChecksumLine> sfvForm(std::string_view line) {
    // The last blank splits the line, so names may contain blanks: "my file.bin 1234ABCD" names
    // "my file.bin".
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
    // Some lines fit both untagged forms: with 8 plain digits, "12345678 deadbeef" is file
    // deadbeef in the plain form but file 12345678 in SFV's, so sfvFirst settles which is tried
    // first.
    if (!parsed && !escaped && forms.sfvFirst) parsed = sfvForm(line);
    if (!parsed) parsed = plainForm(body, forms.plainDigits);
    if (!parsed && !escaped && !forms.sfvFirst) parsed = sfvForm(line);
    // A tagged line's digits are still unchecked text at this point. Their count is not compared
    // with the model's width here; takeLine does that.
    if (!parsed || !isHexDigits(parsed->digits) || parsed->name.empty()) return std::nullopt;
    if (escaped) {
        const std::optional<std::string> name = unescape(parsed->name);
        if (!name) return std::nullopt;
        parsed->name = *name;
    }
    return parsed;
}

}  // namespace lumcrc
