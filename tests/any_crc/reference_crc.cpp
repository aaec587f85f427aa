// The bit-serial reference model.
#include "reference_crc.h"

namespace anycrctest {

std::vector<bool> messageBits(const uint8_t* bytes, size_t count, bool refin) {
    std::vector<bool> bits;
    for (size_t i = 0; i < count; ++i) {
        for (int b = 0; b < 8; ++b) bits.push_back((bytes[i] >> (refin ? b : 7 - b)) & 1);
    }
    return bits;
}

Wide reflect(Wide value, uint32_t width) {
    Wide reversed = 0;
    for (uint32_t i = 0; i < width; ++i) {
        if ((value >> i) & 1) reversed |= Wide{1} << (width - 1 - i);
    }
    return reversed;
}

Wide referenceCrc(const Params& model, const std::vector<bool>& bits) {
    // Width 128 has its own case because shifting a 128-bit one by 128 is undefined.
    const Wide mask = model.width == 128 ? ~Wide{0} : (Wide{1} << model.width) - 1;
    Wide reg = model.init;
    for (bool bit : bits) {
        // The message bit meets the register's top bit before the shift, so no zero bits need
        // appending. Width 3, poly 011, register 100, bit 0: feedback is 1, the shift leaves 000,
        // the result is 011.
        const bool feedback = (((reg >> (model.width - 1)) & 1) != 0) != bit;
        reg = (reg << 1) & mask;
        if (feedback) reg ^= model.poly;
    }
    return (model.refout ? reflect(reg, model.width) : reg) ^ model.xorout;
}

}  // namespace anycrctest
