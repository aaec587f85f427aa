// The named CRCs: the library's fixed and built-in ones, and the catalogue table generated at build time.
#include "models.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <vector>

#include "crc_models.h"

namespace lumcrc {
namespace {

constexpr FixedExports kCrc16{"lumsCRC16_8u", lumsCRC16_8u, "lumsCRC16_1u", lumsCRC16_1u};
constexpr FixedExports kCrc24a{"lumsCRC24a_8u", lumsCRC24a_8u, "lumsCRC24a_1u", lumsCRC24a_1u};
constexpr FixedExports kCrc24b{"lumsCRC24b_8u", lumsCRC24b_8u, "lumsCRC24b_1u", lumsCRC24b_1u};
constexpr FixedExports kCrc24c{"lumsCRC24c_8u", lumsCRC24c_8u, "lumsCRC24c_1u", lumsCRC24c_1u};

// The four fixed CRCs and the generic CRC's other built-in polynomials, none with init or xorout.
const Model kLibrary[] = {
    {"crc16", 0x11023, 0, 0, 0x9867, &kCrc16},         {"crc24a", 0x1864CFB, 0, 0, 0xCDE703, &kCrc24a},
    {"crc24b", 0x1800063, 0, 0, 0x23EF52, &kCrc24b},   {"crc24c", 0x1B2B117, 0, 0, 0xF48279, &kCrc24c},
    {"gcrc16", 0x11021, 0, 0, 0x31C3, nullptr},        {"t10dif", 0x18BB7, 0, 0, 0xD0DB, nullptr},
    {"crc32", 0x104C11DB7, 0, 0, 0x89A1897F, nullptr},
};

bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::ranges::equal(a, b, {}, lower, lower);
}

}  // namespace

unsigned widthOf(const Model& model) { return static_cast<unsigned>(std::bit_width(model.poly)) - 1; }

std::span<const Model> libraryModels() { return kLibrary; }
std::span<const Model> catalogueModels() {
    // Until the tool reflects: the catalogue's MSB-first models.
    static const std::vector<Model> models = [] {
        std::vector<Model> list;
        for (const lumcrcmodels::CrcModel& m : lumcrcmodels::catalogue()) {
            if (!m.refin && !m.refout) list.push_back({m.name, m.poly, m.init, m.xorout, m.check, nullptr});
        }
        return list;
    }();
    return models;
}

std::optional<Model> findModel(std::string_view name) {
    for (const auto models : {libraryModels(), catalogueModels()}) {
        const auto found = std::ranges::find_if(models, [&](const Model& m) { return sameName(m.name, name); });
        if (found != models.end()) return *found;
    }
    return std::nullopt;
}

Model polyModel(uint64_t poly, uint32_t init) { return {"poly", poly, init, 0, 0, nullptr}; }

}  // namespace lumcrc
