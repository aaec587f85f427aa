// A model's CRC through lumsCRC_8u: reflected input is bit-reversed first, in
// pieces that stay in the first-level cache, so the MSB-first register serves both orders.
#include <algorithm>
#include <cstdio>

#include "crc_models.h"

namespace lumcrcmodels {
namespace {

std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// Reflected input goes through a buffer this large on the stack, small enough
// to stay in the first-level cache between the reversal and the CRC.
constexpr size_t kReflectPiece = 16 * 1024;
// One lumsCRC_8u call takes at most this much; the length is an int32_t.
constexpr size_t kLargestCall = size_t{1} << 30;

}  // namespace

const std::vector<CrcModel>& catalogue() {
    static const std::vector<CrcModel> models = [] {
        std::vector<CrcModel> list;
        for (const CatalogueModel& m : catalogueModels()) {
            const LumCrcCatalogueEntry& e = m.entry;
            if (e.width % 8 != 0 || e.width > 32) continue;
            list.push_back({e.name, m.aliases, e.width, e.poly.low | (uint64_t{1} << e.width),
                            static_cast<uint32_t>(e.init.low), e.refin != 0, e.refout != 0,
                            static_cast<uint32_t>(e.xorout.low), static_cast<uint32_t>(e.check.low),
                            static_cast<uint32_t>(e.residue.low)});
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

std::string modelError(const CrcModel& model) {
    const uint32_t w = model.width;
    if (w != 8 && w != 16 && w != 24 && w != 32) return "width " + std::to_string(w) + " is not 8, 16, 24 or 32";
    if ((model.poly >> w) != 1) {
        return "polynomial " + hex(model.poly) + " is not of width " + std::to_string(w) + " (give its top term)";
    }
    const uint64_t beyond = ~uint64_t{0} << w;
    if ((model.init & beyond) != 0) return "init " + hex(model.init) + " does not fit in " + std::to_string(w) + " bits";
    if ((model.xorout & beyond) != 0) {
        return "xorout " + hex(model.xorout) + " does not fit in " + std::to_string(w) + " bits";
    }
    LumCRCOptPoly table{};
    if (lumsGenCRCOptPoly_8u(model.poly, &table) != lumStatusOk) return "polynomial " + hex(model.poly) + " is refused";
    return {};
}

uint32_t finishRegister(const CrcModel& model, uint32_t reg) {
    return (model.refout ? reflectBits(reg, model.width) : reg) ^ model.xorout;
}

ModelCrc::ModelCrc(const CrcModel& model) : ModelCrc(model, model.init) {}

ModelCrc::ModelCrc(const CrcModel& model, uint32_t startRegister)
    : model_(model), start_(startRegister), register_(startRegister) {
    lumsGenCRCOptPoly_8u(model_.poly, &table_);
}

void ModelCrc::update(const uint8_t* data, size_t len) {
    const size_t piece = model_.refin ? kReflectPiece : kLargestCall;
    uint8_t reflected[kReflectPiece];
    for (size_t done = 0; done < len;) {
        const size_t n = std::min(piece, len - done);
        const uint8_t* src = data + done;
        if (model_.refin) {
            reflectBytes(src, reflected, n);
            src = reflected;
        }
        lumsCRC_8u(src, static_cast<int32_t>(n), model_.poly, &table_, register_, &register_);
        done += n;
    }
}

}  // namespace lumcrcmodels
