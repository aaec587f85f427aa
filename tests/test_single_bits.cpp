// The fixed CRCs on every message with one bit set, on both paths: a CRC is
// linear in its message, so these messages pin every table entry, fold and
// reduction that a length reaches. Lengths where the short paths, the slicing
// steps and the portable path's segments change shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "exports.h"
#include "feature_probe.h"
#include "lumee9.h"

namespace {

using lumtest::FeatureAnswer;
using lumtest::ScopedFeatureAnswer;

// 1 to 40: every leading-number size, one and two slicing steps, the short
// carry-less path's one- and two-word forms and the first folding lengths.
// 519 to 530 and 1031 to 1042: the portable path's first and second run of
// four 128-byte segments begins, with and without a whole word after it.
std::vector<size_t> lengths() {
    std::vector<size_t> all;
    for (size_t n = 1; n <= 40; ++n) all.push_back(n);
    for (size_t n = 519; n <= 530; ++n) all.push_back(n);
    for (size_t n = 1031; n <= 1042; ++n) all.push_back(n);
    all.push_back(4096);
    return all;
}

// x^(n + d) mod P, d = 0, 1, 2, ...: the CRC of a message whose only set bit
// has d bits after it. Written here, one shift per bit, apart from the library.
class SingleBitCrc {
public:
    explicit SingleBitCrc(const lumtest::FixedCrc& crc)
        : poly_(static_cast<uint32_t>(crc.poly)), top_(1u << crc.width), value_(poly_ & (top_ - 1)) {}
    uint32_t value() const { return value_; }
    void nextBit() {
        value_ <<= 1;
        if (value_ & top_) value_ ^= poly_;
    }

private:
    uint32_t poly_;
    uint32_t top_;
    uint32_t value_;
};

std::vector<FeatureAnswer> answers() { return lumtest::forcibleAnswers(); }

TEST(SingleBits, ByteStreamOnEveryPath) {
    for (const lumtest::ByteExport& e : lumtest::kByteExports) {
        for (const FeatureAnswer answer : answers()) {
            ScopedFeatureAnswer probe(answer);
            for (const size_t n : lengths()) {
                std::vector<uint8_t> message(n, 0);
                SingleBitCrc expected(e.crc);
                // From the last bit back: bit b of byte i has 8 (n - 1 - i) + b bits after it.
                for (size_t i = n; i-- > 0;) {
                    for (int bit = 0; bit < 8; ++bit, expected.nextBit()) {
                        message[i] = static_cast<uint8_t>(1u << bit);
                        uint32_t crc = 0;
                        ASSERT_EQ(e.fn(message.data(), static_cast<int32_t>(n), &crc), lumStatusOk);
                        ASSERT_EQ(crc, expected.value()) << e.crc.name << " len " << n << ", byte " << i << " bit "
                                                         << bit << (answer == FeatureAnswer::Zero ? ", portable" : "");
                    }
                    message[i] = 0;
                }
            }
        }
    }
}

// The same through the bit-stream functions over whole bytes; a source offset
// that clears the set bit, and a length that ends below it, give zero.
TEST(SingleBits, BitStreamOnEveryPath) {
    for (const lumtest::BitExport& e : lumtest::kBitExports) {
        for (const FeatureAnswer answer : answers()) {
            ScopedFeatureAnswer probe(answer);
            for (const size_t n : lengths()) {
                std::vector<uint8_t> message(n, 0);
                SingleBitCrc expected(e.crc);
                const auto crcOf = [&](int32_t srcBitOffset, int32_t bitLen) {
                    uint8_t dst[4] = {};
                    EXPECT_EQ(e.fn(message.data(), srcBitOffset, dst, 0, bitLen), lumStatusOk);
                    return static_cast<uint32_t>(dst[0] | dst[1] << 8 | dst[2] << 16);
                };
                const auto whole = static_cast<int32_t>(8 * n);
                for (size_t i = n; i-- > 0;) {
                    for (int bit = 0; bit < 8; ++bit, expected.nextBit()) {
                        message[i] = static_cast<uint8_t>(1u << bit);
                        const char* path = answer == FeatureAnswer::Zero ? ", portable" : "";
                        ASSERT_EQ(crcOf(0, whole), expected.value())
                            << e.crc.name << " N " << n << ", byte " << i << " bit " << bit << path;
                        if (i == 0) {
                            ASSERT_EQ(crcOf(bit + 1, whole), 0u) << e.crc.name << " N " << n << path;
                        }
                        if (i == n - 1 && bit > 0) {
                            ASSERT_EQ(crcOf(0, whole - 8 + bit), 0u) << e.crc.name << " N " << n << path;
                        }
                    }
                    message[i] = 0;
                }
            }
        }
    }
}

}  // namespace
