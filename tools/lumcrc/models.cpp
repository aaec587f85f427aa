// The named CRCs: the library's fixed and built-in ones, then the catalogue.
#include "models.h"

#include <algorithm>

namespace lumcrc {
namespace {

constexpr BitExport kCrc16{"lumsCRC16_1u", lumsCRC16_1u};
constexpr BitExport kCrc24a{"lumsCRC24a_1u", lumsCRC24a_1u};
constexpr BitExport kCrc24b{"lumsCRC24b_1u", lumsCRC24b_1u};
constexpr BitExport kCrc24c{"lumsCRC24c_1u", lumsCRC24c_1u};

// The four fixed CRCs and the generic CRC's other built-in polynomials:
// MSB-first, no init, no final XOR.
NamedCrc libraryCrc(const char* name, uint32_t width, uint64_t poly, uint32_t check, const BitExport* bits,
                    std::string_view computedBy) {
    return {{name, {}, width, poly, 0, false, false, 0, check, 0}, bits, computedBy, true};
}

NamedCrc catalogueCrc(const CrcModel& model) {
    return {model, nullptr, model.refin ? "lumsCRC_8u, reflected" : "lumsCRC_8u", false};
}

// Every spelling of a CRC: its name, then its aliases.
template <typename Visit>
void forEachSpelling(const NamedCrc& crc, Visit visit) {
    visit(crc.model.name);
    for (const std::string& alias : crc.model.aliases) visit(alias);
}

}  // namespace

const std::vector<NamedCrc>& namedCrcs() {
    static const std::vector<NamedCrc> crcs = [] {
        std::vector<NamedCrc> list = {
            libraryCrc("crc16", 16, 0x11023, 0x9867, &kCrc16, "lumsCRC16_8u"),
            libraryCrc("crc24a", 24, 0x1864CFB, 0xCDE703, &kCrc24a, "lumsCRC24a_8u"),
            libraryCrc("crc24b", 24, 0x1800063, 0x23EF52, &kCrc24b, "lumsCRC24b_8u"),
            libraryCrc("crc24c", 24, 0x1B2B117, 0xF48279, &kCrc24c, "lumsCRC24c_8u"),
            libraryCrc("gcrc16", 16, 0x11021, 0x31C3, nullptr, "lumsCRC_8u"),
            libraryCrc("t10dif", 16, 0x18BB7, 0xD0DB, nullptr, "lumsCRC_8u"),
            // Not "crc32": that is CRC-32/ISO-HDLC wherever this tool's users come from.
            libraryCrc("crc32-msb", 32, 0x104C11DB7, 0x89A1897F, nullptr, "lumsCRC_8u"),
        };
        for (const CrcModel& model : lumcrcmodels::catalogue()) list.push_back(catalogueCrc(model));
        return list;
    }();
    return crcs;
}

const NamedCrc* findNamedCrc(std::string_view name) {
    for (const NamedCrc& crc : namedCrcs()) {
        bool found = false;
        forEachSpelling(crc,
                        [&](const std::string& spelling) { found = found || lumcrcmodels::sameName(spelling, name); });
        if (found) return &crc;
    }
    return nullptr;
}

std::string unknownCrcMessage(std::string_view name) {
    // Each CRC by its nearest spelling, so that one CRC's aliases do not crowd out the others.
    struct Near {
        size_t distance;
        std::string text;
    };
    std::vector<Near> ranked;
    for (const NamedCrc& crc : namedCrcs()) {
        Near best{SIZE_MAX, {}};
        forEachSpelling(crc, [&](const std::string& spelling) {
            const size_t distance = lumcrcmodels::editDistance(name, spelling);
            if (distance < best.distance) best = {distance, spelling};
        });
        if (best.text != crc.model.name) best.text += " (" + crc.model.name + ")";
        ranked.push_back(std::move(best));
    }
    std::ranges::stable_sort(ranked, {}, &Near::distance);
    std::string message = "unknown CRC '" + std::string(name) + "'; the closest:";
    for (size_t i = 0; i < std::min<size_t>(3, ranked.size()); ++i) message += (i == 0 ? " " : ", ") + ranked[i].text;
    return message + " (lumcrc --list shows them all)";
}

}  // namespace lumcrc
