// liblumcrc's catalogue with its aliases split, and lookups by name.
#include <algorithm>
#include <cctype>
#include <numeric>

#include "crc_models.h"

namespace lumcrcmodels {
namespace {

// Cuts the list at each comma and keeps every piece as it stands, with no trimming: "a,b" gives
// "a" and "b", and an empty list gives no aliases.
std::vector<std::string> splitAliases(std::string_view list) {
    std::vector<std::string> aliases;
    while (!list.empty()) {
        // find gives npos once no comma is left; clamped to the size, the last name runs to the
        // end of the list.
        const size_t comma = std::min(list.find(','), list.size());
        aliases.emplace_back(list.substr(0, comma));
        // After the last name comma + 1 lies past the end, and remove_prefix must not go beyond
        // the size. The clamp empties the view, which ends the loop.
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return aliases;
}

// tolower is undefined for negative values other than EOF, which a plain char may hold, hence the
// cast through unsigned char.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool sameName(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, lower, lower); }

size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the distance table is enough: after round i, row[j] is the distance from a's
    // first i letters to b's first j. It starts as 0, 1, 2 and so on, the cost of inserting j
    // letters.
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replaced = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            // row[j] still belongs to the previous round here. It is saved before being
            // overwritten, as the next column's replacement builds on it.
            diagonal = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, replaced});
        }
    }
    return row[b.size()];
}

const std::vector<CatalogueModel>& catalogueModels() {
    // Built on the first call and kept for the life of the program, so references and pointers
    // into it stay valid.
    static const std::vector<CatalogueModel> models = [] {
        std::vector<CatalogueModel> list;
        LumCrcCatalogueEntry entry;
        // The index past the last entry gives another status, which ends the list.
        for (size_t i = 0; lumcrc_catalogue_entry(i, &entry) == lumcrcStatusOk; ++i) {
            list.push_back({entry, splitAliases(entry.aliases)});
        }
        return list;
    }();
    return models;
}

std::vector<std::string> closestNames(std::string_view name, size_t count) {
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const CatalogueModel& model : catalogueModels()) {
        ranked.emplace_back(editDistance(name, model.entry.name), model.entry.name);
        for (const std::string& alias : model.aliases) ranked.emplace_back(editDistance(name, alias), alias);
    }
    // Only the distance is compared, and the stable sort leaves equals in catalogue order.
    std::ranges::stable_sort(ranked, {}, &std::pair<size_t, std::string>::first);
    std::vector<std::string> names;
    for (size_t i = 0; i < std::min(count, ranked.size()); ++i) names.push_back(ranked[i].second);
    return names;
}

}  // namespace lumcrcmodels
