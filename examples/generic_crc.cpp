// The generic CRC from C++: a catalogue model with init and final XOR, a
// polynomial that needs its table, and a stream computed piece by piece.
#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "lumee9.h"

namespace {

// An MSB-first CRC fed in pieces: each piece starts from the CRC so far as its init.
class IncrementalCrc {
public:
    IncrementalCrc(uint64_t poly, uint32_t init, uint32_t xorout) : poly_(poly), crc_(init), xorout_(xorout) {
        ok_ = lumsGenCRCOptPoly_8u(poly, &table_) == lumStatusOk;  // once per polynomial
    }
    void add(std::span<const uint8_t> piece) {
        if (piece.empty()) return;  // the library wants at least one byte
        ok_ = ok_ &&
              lumsCRC_8u(piece.data(), static_cast<int32_t>(piece.size()), poly_, &table_, crc_, &crc_) == lumStatusOk;
    }
    bool ok() const { return ok_; }
    uint32_t value() const { return crc_ ^ xorout_; }

private:
    uint64_t poly_;
    uint32_t crc_;
    uint32_t xorout_;
    LumCRCOptPoly table_{};
    bool ok_ = false;
};

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Model {
    const char* name;
    uint64_t poly;  // top term included
    uint32_t init;
    uint32_t xorout;
    uint32_t check;  // over "123456789"
};

}  // namespace

int main() {
    constexpr std::array models{
        Model{"CRC-32/BZIP2", 0x104C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, 0xFC891918},  // built-in polynomial
        Model{"CRC-16/CDMA2000", 0x1C867, 0xFFFF, 0x0000, 0x4C06},               // needs its table
        Model{"CRC-8/AUTOSAR", 0x12F, 0xFF, 0xFF, 0xDF},
    };
    const std::string_view digits = "123456789";
    bool allMatch = true;
    for (const Model& m : models) {
        IncrementalCrc crc(m.poly, m.init, m.xorout);
        for (size_t at = 0; at < digits.size(); at += 4) crc.add(bytesOf(digits.substr(at, 4)));  // "1234", "5678", "9"
        const bool match = crc.ok() && crc.value() == m.check;
        allMatch = allMatch && match;
        std::printf("%-16s 0x%08X in three pieces: %s\n", m.name, static_cast<unsigned>(crc.value()),
                    match ? "the check value" : "WRONG");
    }
    return allMatch ? 0 : 1;
}
