// A CRC computed piece by piece: the generic CRC's init carries the value on.
#pragma once

#include <cstdint>
#include <span>

#include "lumee9.h"
#include "models.h"

namespace lumcrc {

class StreamCrc {
public:
    // table must be made for model.poly and outlive this object.
    StreamCrc(const Model& model, const LumCRCOptPoly& table) : model_(model), table_(table), running_(model.init) {}

    // Takes in the next piece, 1 to INT32_MAX bytes; returns the library's status.
    LumStatus add(std::span<const uint8_t> piece);

    // The CRC of everything added so far, after the final XOR: init ^ xorout for no input.
    uint32_t value() const { return running_ ^ model_.xorout; }

private:
    const Model& model_;
    const LumCRCOptPoly& table_;
    uint32_t running_;
    bool started_ = false;
};

}  // namespace lumcrc
