// The named CRCs: the library's fixed and built-in ones, then the catalogue.
#include "models.h"

#include <algorithm>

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
NamedCrc libraryCrc(const char* name, uint32_t width, uint64_t poly, uint32_t check, const BitExport* bits,
                    std::string_view computedBy) {
    return {{name, {}, width, poly, 0, false, false, 0, check, 0}, bits, computedBy, true};
}

}  // namespace

// The list is built on the first call, which C++ makes happen once even with several threads, and
// is not changed afterwards. Pointers to its elements, as findNamedCrc returns, therefore stay
// valid. The library's entries come first, and the lookups rely on that order.
const std::vector<NamedCrc>& namedCrcs() {
    static const std::vector<NamedCrc> crcs = [] {
        std::vector<NamedCrc> list = {
            libraryCrc("crc16", 16, 0x11023, 0x9867, &kCrc16, "lumsCRC16_8u"),
            libraryCrc("crc24a", 24, 0x1864CFB, 0xCDE703, &kCrc24a, "lumsCRC24a_8u"),
            libraryCrc("crc24b", 24, 0x1800063, 0x23EF52, &kCrc24b, "lumsCRC24b_8u"),
            libraryCrc("crc24c", 24, 0x1B2B117, 0xF48279, &kCrc24c, "lumsCRC24c_8u"),
            libraryCrc("gcrc16", 16, 0x11021, 0x31C3, nullptr, "lumsCRC_8u"),
            libraryCrc("t10dif", 16, 0x18BB7, 0xD0DB, nullptr, "lumsCRC_8u"),
            libraryCrc("crc32", 32, 0x104C11DB7, 0x89A1897F, nullptr, "lumsCRC_8u"),
        };
        for (const CrcModel& model : lumcrcmodels::catalogue()) {
            list.push_back({model, nullptr, model.refin ? "lumsCRC_8u, reflected" : "lumsCRC_8u", false});
        }
        return list;
    }();
    return crcs;
}

// An alias is resolved by findModel to its model, whose main name then picks the catalogue entry.
// Library entries are compared with the text directly. As they stand first in the list, they win
// if a name fits both.
const NamedCrc* findNamedCrc(std::string_view name) {
    const lumcrcmodels::CrcModel* model = lumcrcmodels::findModel(name);
    for (const NamedCrc& crc : namedCrcs()) {
        const bool found = crc.library ? lumcrcmodels::sameName(crc.model.name, name)
                                      : model != nullptr && crc.model.name == model->name;
        if (found) return &crc;
    }
    return nullptr;
}

std::string unknownCrcMessage(std::string_view name) {
    // The library's short names compete with the catalogue's nearest few.
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const NamedCrc& crc : namedCrcs()) {
        if (crc.library) {
            ranked.emplace_back(lumcrcmodels::editDistance(name, crc.model.name), crc.model.name);
        }
    }
    for (std::string& near : lumcrcmodels::closestNames(name, 3)) {
        // std::move is only a cast here: the string is moved inside emplace_back, after the
        // distance has been worked out from it.
        ranked.emplace_back(lumcrcmodels::editDistance(name, near), std::move(near));
    }
    // Sorts by distance alone. Being stable, it keeps library names ahead of catalogue names at
    // the same distance, since they were added first.
    std::ranges::stable_sort(ranked, {}, &std::pair<size_t, std::string>::first);
    std::string message = "unknown CRC '" + std::string(name) + "'; the closest:";
    for (size_t i = 0; i < std::min<size_t>(3, ranked.size()); ++i) message += (i == 0 ? " " : ", ") + ranked[i].second;
    return message + " (lumcrc --list shows them all)";
}

}  // namespace lumcrc
