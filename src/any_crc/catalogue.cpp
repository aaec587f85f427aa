// The catalogue, compiled in from data/crc-catalogue.tsv, and its names.
#include "any_crc.h"

namespace lum::anycrc {
namespace {

// Finds a CRC model by name in a table fixed at compile time. The search walks the rows in order
// and tries a row's own name before its comma-separated aliases, so the first matching row wins
// and a name found nowhere gives null.
constexpr CatalogueRow kRows[] = {
#include "catalogue_rows.inc"
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether name equals the len characters at candidate, in any case.
bool sameName(const char* name, const char* candidate, size_t len) {
    for (size_t i = 0; i < len; ++i) {
        if (name[i] == '\0' || lower(name[i]) != lower(candidate[i])) return false;
    }
    return name[len] == '\0';
}

bool hasAlias(const char* name, const char* aliases) {
    while (*aliases != '\0') {
        size_t len = 0;
        while (aliases[len] != '\0' && aliases[len] != ',') ++len;
        if (sameName(name, aliases, len)) return true;
        // Steps past the comma, or onto the terminator that ends the outer loop. With aliases
        // "A,BC" the name "bc" fails on A, skips two characters and matches BC.
        aliases += aliases[len] == ',' ? len + 1 : len;
    }
    return false;
}

size_t lengthOf(const char* s) {
    size_t len = 0;
    while (s[len] != '\0') ++len;
    return len;
}

}  // namespace

size_t catalogueSize() { return sizeof kRows / sizeof kRows[0]; }

const CatalogueRow& catalogueRow(size_t index) { return kRows[index]; }

const CatalogueRow* findRow(const char* name) {
    for (const CatalogueRow& row : kRows) {
        if (sameName(name, row.name, lengthOf(row.name)) || hasAlias(name, row.aliases)) return &row;
    }
    return nullptr;
}

}  // namespace lum::anycrc
