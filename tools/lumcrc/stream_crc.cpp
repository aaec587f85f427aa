// A CRC computed piece by piece.
#include "stream_crc.h"

namespace lumcrc {

LumStatus StreamCrc::add(std::span<const uint8_t> piece) {
    const auto len = static_cast<int32_t>(piece.size());
    // The fixed byte exports start at zero and take no init, so only the first
    // piece can go to them; the generic CRC of the same polynomial continues
    // from their value, which it would have computed itself with init 0.
    const bool fixedStart = !started_ && model_.fixed != nullptr && model_.init == 0;
    started_ = true;
    if (fixedStart) return model_.fixed->bytes(piece.data(), len, &running_);
    return lumsCRC_8u(piece.data(), len, model_.poly, &table_, running_, &running_);
}

}  // namespace lumcrc
