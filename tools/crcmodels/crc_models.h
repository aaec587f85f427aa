// liblumcrc's catalogue with the names the tool and the Python package take:
// its aliases split, the common short names among them, and the lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lumcrc.h"

namespace lumcrcmodels {

// One catalogue model as liblumcrc lists it, with every other name it goes by.
struct CatalogueModel {
    LumCrcCatalogueEntry entry;
    std::vector<std::string> aliases;  // the catalogue's, then the common names (crc32, crc32b, crc32c)
};

// Every model of liblumcrc's catalogue, in its order.
const std::vector<CatalogueModel>& catalogueModels();

// The same name in any case.
bool sameName(std::string_view a, std::string_view b);

// Levenshtein distance between two names, letters compared in any case.
size_t editDistance(std::string_view a, std::string_view b);

// Up to count names and aliases of the catalogue nearest to name (edit
// distance, any case), nearest first; among equals, the catalogue's order.
std::vector<std::string> closestNames(std::string_view name, size_t count);

}  // namespace lumcrcmodels
