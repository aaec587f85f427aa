// The named CRCs: the library's fixed and built-in ones, then the catalogue;
// each one's liblumcrc model made when it is chosen.
#include "models.h"

#include <algorithm>
#include <bit>

#include "crc_compute.h"
#include "crc_models.h"

namespace lumcrc {
namespace {

// These four have static storage because the NamedCrc entries keep their addresses for as long as
// the program runs.
constexpr BitExport kCrc16{"lumsCRC16_1u", lumsCRC16_1u};
constexpr BitExport kCrc24a{"lumsCRC24a_1u", lumsCRC24a_1u};
constexpr BitExport kCrc24b{"lumsCRC24b_1u", lumsCRC24b_1u};
constexpr BitExport kCrc24c{"lumsCRC24c_1u", lumsCRC24c_1u};

// The four fixed CRCs and the generic CRC's other built-in polynomials:
// MSB-first, no init, no final XOR.
ListedCrc libraryCrc(const char* name, uint32_t width, uint64_t poly, const BitExport* bits) {
    LumCrcCatalogueEntry parameters{};
    parameters.name = name;
    parameters.aliases = "";
    parameters.width = width;
    parameters.poly = {poly, 0};
    return {name, {}, parameters, false, bits};
}

ListedCrc catalogueCrc(const lumcrcmodels::CatalogueModel& listed) {
    return {listed.entry.name, listed.aliases, listed.entry, true, nullptr};
}

// Every spelling of a CRC: its name, then its aliases.
template <typename Visit>
void forEachSpelling(const ListedCrc& crc, Visit visit) {
    visit(crc.name);
    for (const std::string& alias : crc.aliases) visit(alias);
}

}  // namespace

const std::vector<ListedCrc>& listedCrcs() {
    // Names only: a model is made when it is chosen, so that a run pays for the CRCs it uses.
    static const std::vector<ListedCrc> crcs = [] {
        std::vector<ListedCrc> list = {
            libraryCrc("crc16", 16, 0x1023, &kCrc16),
            libraryCrc("crc24a", 24, 0x864CFB, &kCrc24a),
            libraryCrc("crc24b", 24, 0x800063, &kCrc24b),
            libraryCrc("crc24c", 24, 0xB2B117, &kCrc24c),
            libraryCrc("gcrc16", 16, 0x1021, nullptr),
            libraryCrc("t10dif", 16, 0x8BB7, nullptr),
            // Not "crc32": that is CRC-32/ISO-HDLC wherever this tool's users come from.
            libraryCrc("crc32-msb", 32, 0x04C11DB7, nullptr),
        };
        for (const lumcrcmodels::CatalogueModel& listed : lumcrcmodels::catalogueModels()) {
            list.push_back(catalogueCrc(listed));
        }
        return list;
    }();
    return crcs;
}

const ListedCrc* findListedCrc(std::string_view name) {
    for (const ListedCrc& crc : listedCrcs()) {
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
    for (const ListedCrc& crc : listedCrcs()) {
        Near best{SIZE_MAX, {}};
        forEachSpelling(crc, [&](const std::string& spelling) {
            const size_t distance = lumcrcmodels::editDistance(name, spelling);
            if (distance < best.distance) best = {distance, spelling};
        });
        if (best.text != crc.name) best.text += " (" + crc.name + ")";
        ranked.push_back(std::move(best));
    }
    std::ranges::stable_sort(ranked, {}, &Near::distance);
    std::string message = "unknown CRC '" + std::string(name) + "'; the closest:";
    for (size_t i = 0; i < std::min<size_t>(3, ranked.size()); ++i) message += (i == 0 ? " " : ", ") + ranked[i].text;
    return message + " (lumcrc --list shows them all)";
}

LumCrcStatus makeCrc(const ListedCrc& listed, NamedCrc& crc) {
    crc = {listed.name, {}, listed.bitExport};
    const LumCrcCatalogueEntry& p = listed.parameters;
    return listed.inCatalogue ? lumcrc_model_by_name(listed.name.c_str(), &crc.model)
                              : lumcrc_model_by_parameters(p.width, p.poly.low, p.init.low, p.refin, p.refout,
                                                           p.xorout.low, &crc.model);
}

LumCrcStatus checkValue(const NamedCrc& crc, LumCrcValue& value) {
    const std::string_view digits = "123456789";
    return computeCrc(crc.model, reinterpret_cast<const uint8_t*>(digits.data()), digits.size(), value);
}

std::optional<NamedCrc> crcByParameters(const Parameters& p, std::string& error) {
    const auto high = static_cast<uint64_t>(p.poly >> 64), low = static_cast<uint64_t>(p.poly);
    const int width = static_cast<int>(high != 0 ? 64 + std::bit_width(high) : std::bit_width(low)) - 1;  // the top term's degree
    if (width < 1 || width > 64) {
        error = "polynomial " + hexText(p.poly) + " has no CRC width of 1 to 64 (give it with its top term)";
        return std::nullopt;
    }
    const uint64_t beyond = width == 64 ? 0 : ~uint64_t{0} << width;
    const std::string bits = " does not fit in " + std::to_string(width) + " bits";
    if ((p.init & beyond) != 0) error = "init " + hexText(p.init) + bits;
    else if ((p.xorout & beyond) != 0) error = "xorout " + hexText(p.xorout) + bits;
    if (!error.empty()) return std::nullopt;
    NamedCrc crc{"poly", {}, nullptr};
    // liblumcrc takes the polynomial without its top term.
    const LumCrcStatus status = lumcrc_model_by_parameters(static_cast<uint32_t>(width), low & ~beyond, p.init,
                                                           p.refin, p.refout, p.xorout, &crc.model);
    if (status != lumcrcStatusOk) {
        error = "polynomial " + hexText(p.poly) + ": " + crcStatusText(status);
        return std::nullopt;
    }
    return crc;
}

}  // namespace lumcrc
