// The compiled-in catalogue and lookups by name.
#include <algorithm>
#include <cctype>
#include <numeric>

#include "crc_models.h"
#include "lumcrc.h"

namespace lumcrcmodels {
namespace {

std::vector<std::string> splitAliases(std::string_view list) {
    std::vector<std::string> aliases;
    while (!list.empty()) {
        const size_t comma = std::min(list.find(','), list.size());
        aliases.emplace_back(list.substr(0, comma));
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return aliases;
}

// The names every neighbour uses (zlib, rhash's --bsd tags, SFV, 7-Zip,
// cksum -a crc32b), which the catalogue spells otherwise: aliases here, for the
// tool and the Python package alike.
struct CommonName {
    const char* name;
    const char* model;
};
constexpr CommonName kCommonNames[] = {
    {"crc32", "CRC-32/ISO-HDLC"}, {"crc32b", "CRC-32/ISO-HDLC"}, {"crc32c", "CRC-32/ISCSI"}};

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool sameName(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, lower, lower); }

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replaced = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            diagonal = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, replaced});
        }
    }
    return row[b.size()];
}

const std::vector<CrcModel>& catalogue() {
    static const std::vector<CrcModel> models = [] {
        // liblumcrc holds the catalogue; lumsCRC_8u computes the widths 8 to 32
        // in steps of 8, and liblumcrc the others.
        std::vector<CrcModel> list;
        LumCrcCatalogueEntry r;
        for (size_t i = 0; lumcrc_catalogue_entry(i, &r) == lumcrcStatusOk; ++i) {
            if (r.width % 8 != 0 || r.width > 32) continue;
            list.push_back({r.name, splitAliases(r.aliases), r.width, r.poly.low | (uint64_t{1} << r.width),
                            static_cast<uint32_t>(r.init.low), r.refin != 0, r.refout != 0,
                            static_cast<uint32_t>(r.xorout.low), static_cast<uint32_t>(r.check.low),
                            static_cast<uint32_t>(r.residue.low)});
            for (const CommonName& common : kCommonNames) {
                if (list.back().name == common.model) list.back().aliases.emplace_back(common.name);
            }
        }
        return list;
    }();
    return models;
}

const CrcModel* findModel(std::string_view name) {
    for (const CrcModel& model : catalogue()) {
        if (sameName(model.name, name)) return &model;
        for (const std::string& alias : model.aliases) {
            if (sameName(alias, name)) return &model;
        }
    }
    return nullptr;
}

std::vector<std::string> closestNames(std::string_view name, size_t count) {
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const CrcModel& model : catalogue()) {
        ranked.emplace_back(editDistance(name, model.name), model.name);
        for (const std::string& alias : model.aliases) ranked.emplace_back(editDistance(name, alias), alias);
    }
    // Stable: among equals, the catalogue's order.
    std::ranges::stable_sort(ranked, {}, &std::pair<size_t, std::string>::first);
    std::vector<std::string> names;
    for (size_t i = 0; i < std::min(count, ranked.size()); ++i) names.push_back(ranked[i].second);
    return names;
}

}  // namespace lumcrcmodels
