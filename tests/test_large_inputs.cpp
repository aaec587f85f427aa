// The largest lengths that the interface allows, on both paths. The buffers
// are mappings that are written only in their first and last page; the rest
// reads as zeros without taking memory. Label `large`: CI runs these.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "guarded_buffer.h"
#include "lumee9.h"

namespace {

using lumtest::FeatureAnswer;
using lumtest::GuardedBuffer;
using lumtest::ScopedFeatureAnswer;

constexpr int32_t kMaxLen = INT32_MAX;

// a * b mod P for polynomials below x^n, n = degree(P) <= 32.
uint64_t mulMod(uint64_t a, uint64_t b, uint64_t poly) {
    unsigned width = 0;
    while ((poly >> (width + 1)) != 0) ++width;
    uint64_t product = 0;
    for (int bit = 63; bit >= 0; --bit) {
        product <<= 1;
        if ((product >> width) & 1) product ^= poly;
        if ((b >> bit) & 1) product ^= a;
    }
    return product;
}

// The shift register after `count` zero bits: reg * x^count mod P, by squaring.
uint32_t registerAfterZeros(uint32_t reg, uint64_t count, uint64_t poly) {
    uint64_t power = 2;  // x
    uint64_t result = reg;
    for (; count != 0; count >>= 1) {
        if (count & 1) result = mulMod(result, power, poly);
        power = mulMod(power, power, poly);
    }
    return static_cast<uint32_t>(result);
}

// A message of `len` bytes that is zero except for a few bytes at each end.
struct SparseMessage {
    std::vector<uint8_t> head;
    std::vector<uint8_t> tail;
    size_t len;

    // The model's CRC: the head, then the zeros as one power of x, then the tail.
    uint32_t modelCrc(uint64_t poly, uint32_t init = 0) const {
        const uint32_t afterHead = lumtest::modelCrc(head, poly, init);
        const uint64_t zeroBits = 8 * static_cast<uint64_t>(len - head.size() - tail.size());
        return lumtest::modelCrc(tail, poly, registerAfterZeros(afterHead, zeroBits, poly));
    }
};

// The message in a buffer that ends against a guard page.
class SparseBuffer {
public:
    explicit SparseBuffer(const SparseMessage& message) : buffer_(message.len, GuardedBuffer::Guard::AfterEnd) {
        std::copy(message.head.begin(), message.head.end(), buffer_.data());
        std::copy(message.tail.begin(), message.tail.end(), buffer_.data() + message.len - message.tail.size());
    }
    const uint8_t* data() { return buffer_.data(); }

private:
    GuardedBuffer buffer_;
};

const SparseMessage kLongest{{0x80, 0x31, 0x32}, {0x39, 0xA5}, static_cast<size_t>(kMaxLen)};

TEST(LargeByteStream, EveryExportAtTheLongestLengthOnTheCarrylessPath) {
    if (!lumtest::hardwareHasClmul()) GTEST_SKIP() << "no carry-less multiply here";
    SparseBuffer buffer(kLongest);
    ScopedFeatureAnswer probe(FeatureAnswer::NonZero);
    for (const lumtest::ByteExport& e : lumtest::kByteExports) {
        uint32_t crc = 0;
        ASSERT_EQ(e.fn(buffer.data(), kMaxLen, &crc), lumStatusOk);
        EXPECT_EQ(crc, kLongest.modelCrc(e.crc.poly)) << e.crc.name;
    }
}

// The bitwise loop takes some 8 ns a byte: one export covers the family's loop.
TEST(LargeByteStream, TheLongestLengthOnThePortablePath) {
    SparseBuffer buffer(kLongest);
    ScopedFeatureAnswer probe(FeatureAnswer::Zero);
    const lumtest::ByteExport& e = lumtest::kByteExports[1];
    uint32_t crc = 0;
    ASSERT_EQ(e.fn(buffer.data(), kMaxLen, &crc), lumStatusOk);
    EXPECT_EQ(crc, kLongest.modelCrc(e.crc.poly)) << e.crc.name;
}

// The sparse model itself, against the plain one where both can run.
TEST(LargeInputModel, AgreesWithTheShiftRegister) {
    const SparseMessage message{{0xFF, 0x01}, {0x80, 0x7E, 0x55}, 3000};
    std::vector<uint8_t> full(message.len, 0);
    std::copy(message.head.begin(), message.head.end(), full.begin());
    std::copy(message.tail.begin(), message.tail.end(), full.end() - static_cast<ptrdiff_t>(message.tail.size()));
    for (const uint64_t poly : {0x107ULL, 0x11023ULL, 0x1864CFBULL, 0x104C11DB7ULL}) {
        EXPECT_EQ(message.modelCrc(poly, 0x89ABCDEF), lumtest::modelCrc(full, poly, 0x89ABCDEF)) << std::hex << poly;
    }
}

}  // namespace
