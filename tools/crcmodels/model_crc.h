// The catalogue's models of width 8, 16, 24 and 32 computed with lumsCRC_8u,
// reflected input bit-reversed first: what the Python extension still uses.
// Nothing else should: liblumcrc computes every model in both bit orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lumee9.h"

namespace lumcrcmodels {

// A CRC in the usual parametrised form: an MSB-first register of `width` bits
// started at init; refin takes each input byte least significant bit first,
// refout reflects the register before the final XOR with xorout.
struct CrcModel {
    std::string name;
    std::vector<std::string> aliases;
    uint32_t width;
    uint64_t poly;  // top term included
    uint32_t init;
    bool refin;
    bool refout;
    uint32_t xorout;
    uint32_t check;    // the CRC of "123456789"
    uint32_t residue;  // the register after an error-free codeword, before the final XOR
};

// The catalogue's models of width 8, 16, 24 and 32, in its order.
const std::vector<CrcModel>& catalogue();

// The model with this name or alias, in any case; null when there is none.
const CrcModel* findModel(std::string_view name);

// Why the parameters make no CRC lumsCRC_8u can compute; empty when they do.
// The catalogue's check and residue are not looked at.
std::string modelError(const CrcModel& model);

// dst[i] = src[i] with its eight bits in reverse order; src and dst may be the same.
void reflectBytes(const uint8_t* src, uint8_t* dst, size_t n);

// The low width bits of value in reverse order (width 1 to 32).
uint32_t reflectBits(uint32_t value, uint32_t width);

// A register's CRC: reflected when model.refout, then XORed with xorout.
uint32_t finishRegister(const CrcModel& model, uint32_t reg);

// The CRC of a message that arrives in pieces.
class ModelCrc {
public:
    // model must pass modelError(); the register starts at model.init.
    explicit ModelCrc(const CrcModel& model);
    // The same with the register started elsewhere: 0 for a piece whose CRC is combined later.
    ModelCrc(const CrcModel& model, uint32_t startRegister);

    void update(const uint8_t* data, size_t len);
    // The CRC of everything so far, after refout and xorout; of no bytes, the empty message's.
    uint32_t value() const { return finishRegister(model_, register_); }
    // The MSB-first register, before refout and xorout.
    uint32_t registerValue() const { return register_; }
    void reset() { register_ = start_; }
    // Goes on from another register, as after bytes this object has not seen: a CRC carried on from its value.
    void setRegister(uint32_t reg) { register_ = reg; }

private:
    CrcModel model_;
    LumCRCOptPoly table_{};  // made once, for polynomials that are not built in
    uint32_t start_;
    uint32_t register_;
};

// The register after A followed by B, from A's register (any start), B's
// register started at 0 and B's length in bytes: A's moved on by x^(8·|B|) mod poly.
uint32_t combineRegisters(uint64_t poly, uint32_t registerA, uint32_t registerB, uint64_t lengthB);

}  // namespace lumcrcmodels
