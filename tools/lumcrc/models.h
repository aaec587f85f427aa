// The CRCs the tool knows by name: the library's own and the catalogue's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "lumee9.h"

namespace lumcrc {

using ByteCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint32_t*);
using BitCrcFn = LumStatus (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t);

// A fixed CRC's two exports: whole bytes and bit runs.
struct FixedExports {
    std::string_view byteName;
    ByteCrcFn bytes;
    std::string_view bitName;
    BitCrcFn bits;
};

// An MSB-first CRC: the shift register of poly started at init, xorout applied at the end.
struct Model {
    std::string_view name;
    uint64_t poly;  // top term included
    uint32_t init;
    uint32_t xorout;
    uint32_t check;             // over "123456789"
    const FixedExports* fixed;  // null: computed with lumsCRC_8u alone
};

unsigned widthOf(const Model& model);

// The library's names first, then the catalogue's, in catalogue order.
std::span<const Model> libraryModels();
std::span<const Model> catalogueModels();

// Case-insensitive lookup in both lists.
std::optional<Model> findModel(std::string_view name);

// The model given by a polynomial and an initial value on the command line.
Model polyModel(uint64_t poly, uint32_t init);

}  // namespace lumcrc
