// Strict number parsing for options.
#include "numbers.h"

namespace lumcrc {
namespace {

// Letters get their values 10 to 15 whatever the base, and the last comparison sorts out those the
// base does not have: 'a' is 10, which passes for base 16 and gives -1 for base 10.
int digitValue(char c, unsigned base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < static_cast<int>(base) ? value : -1;
}

// The reason text is no number, or an empty string when it is one.
std::string_view formProblem(std::string_view text, unsigned base, std::string_view digits) {
    // The order matters: text[0] may be read only once text is known not to be empty.
    if (text.empty()) return "is empty";
    if (text[0] == '-' || text[0] == '+') return "has a sign; give an unsigned number";
    if (digits.empty()) return "has no digits after 0x";
    // A lone "0" has size 1 and passes; "010" is refused, not read as 8 or 10.
    if (base == 10 && digits.size() > 1 && digits[0] == '0') {
        return "starts with 0; octal is not taken, give it in decimal or as 0x hex";
    }
    for (const char c : digits) {
        if (digitValue(c, base) < 0) return base == 16 ? "is not a hex number" : "is not a number (decimal, or hex with 0x)";
    }
    return {};
}

std::string decimalText(WideNumber value) {
    std::string digits;
    // The loop runs at least once, so that zero gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

}  // namespace

std::string hexText(WideNumber value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[static_cast<unsigned>(value & 0xF)]);
        value >>= 4;
    } while (value != 0);
    return "0x" + digits;
}

std::optional<WideNumber> parseNumber(std::string_view option, std::string_view text, WideNumber largest,
                                      std::string& error) {
    const bool isHex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = isHex ? 16 : 10;
    const std::string_view digits = isHex ? text.substr(2) : text;
    const std::string prefix = std::string(option) + ": '" + std::string(text) + "' ";
    // Past this check digits is not empty and digitValue cannot return -1 for any of its
    // characters, which the cast to an unsigned type below relies on.
    if (const std::string_view problem = formProblem(text, base, digits); !problem.empty()) {
        error = prefix + std::string(problem);
        return std::nullopt;
    }
    WideNumber value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<WideNumber>(digitValue(c, base));
        // The test value * base + digit <= largest, rearranged so that nothing can wrap; checking
        // digit first keeps largest - digit from going below zero. With largest 1024, the last
        // digit of "1025" finds value 102 above (1024 - 5) / 10 = 101 and is refused, while "1024"
        // compares 102 with 102 and passes.
        if (digit > largest || value > (largest - digit) / base) {
            error = prefix + "is too large; the largest is " + (isHex ? hexText(largest) : decimalText(largest));
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return value;
}

}  // namespace lumcrc
