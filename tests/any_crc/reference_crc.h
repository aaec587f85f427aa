// The reference for every model: a shift register of width bits, one message
// bit at a time, unreflected, written from the definition and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anycrctest {

__extension__ typedef unsigned __int128 Wide;

struct Params {
    uint32_t width;  // 1 to 128
    Wide poly;       // without its top term
    Wide init;
    bool refin;
    bool refout;
    Wide xorout;
};

// The message's bits in the order they enter: each byte least significant
// bit first when refin, most significant first otherwise.
std::vector<bool> messageBits(const uint8_t* bytes, size_t count, bool refin);

Wide reflect(Wide value, uint32_t width);

// The CRC of bits entering in order: the register after them, reflected if
// refout, XORed with xorout.
Wide referenceCrc(const Params& model, const std::vector<bool>& bits);
inline Wide referenceCrc(const Params& model, const std::vector<uint8_t>& bytes) {
    return referenceCrc(model, messageBits(bytes.data(), bytes.size(), model.refin));
}

}  // namespace anycrctest
