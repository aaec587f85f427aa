// The largest lengths that the interface allows, on both paths. The buffers
// are mappings that are written only in their first and last page; the rest
// reads as zeros without taking memory. Label `large`: CI runs these.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "bit_stream_model.h"
#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "guarded_buffer.h"
#include "lumee9.h"

namespace {

using lumtest::FeatureAnswer;
using lumtest::GuardedBuffer;
using lumtest::ScopedFeatureAnswer;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kMaxLen = INT32_MAX;

// A message that is zero but for a few bits at each end.
struct SparseMessage {
    std::vector<bool> head;
    uint64_t zeroBits;
    std::vector<bool> tail;

    // The model's CRC: the head, then the zeros as one power of x, then the tail.
    uint32_t modelCrc(uint64_t poly, uint32_t init = 0) const {
        const uint32_t afterHead = lumtest::modelCrc(head, poly, init);
        return lumtest::modelCrc(tail, poly, lumtest::registerAfterZeros(afterHead, zeroBits, poly));
    }
};

// `len` bytes against a guard page, zero but for `head` and `tail` at the ends.
class SparseBuffer {
public:
    SparseBuffer(const Bytes& head, size_t len, const Bytes& tail) : buffer_(len, GuardedBuffer::Guard::AfterEnd) {
        std::copy(head.begin(), head.end(), buffer_.data());
        std::copy(tail.begin(), tail.end(), buffer_.data() + len - tail.size());
    }
    const uint8_t* data() { return buffer_.data(); }

private:
    GuardedBuffer buffer_;
};

const Bytes kHead = {0x80, 0x31, 0x32};
const Bytes kTail = {0x39, 0xA5};

// The longest byte message: kHead, zeros, kTail.
const SparseMessage kLongest{lumtest::bitsOf(kHead), 8 * (uint64_t{kMaxLen} - kHead.size() - kTail.size()),
                             lumtest::bitsOf(kTail)};

TEST(LargeByteStream, EveryExportAtTheLongestLengthOnTheCarrylessPath) {
    if (!lumtest::hardwareHasClmul()) GTEST_SKIP() << "no carry-less multiply here";
    SparseBuffer buffer(kHead, kMaxLen, kTail);
    ScopedFeatureAnswer probe(FeatureAnswer::NonZero);
    for (const lumtest::ByteExport& e : lumtest::kByteExports) {
        uint32_t crc = 0;
        ASSERT_EQ(e.fn(buffer.data(), kMaxLen, &crc), lumStatusOk);
        EXPECT_EQ(crc, kLongest.modelCrc(e.crc.poly)) << e.crc.name;
    }
}

// The portable path is the slowest at this length, and the four fixed CRCs
// share its code: one export covers the family's loop.
TEST(LargeByteStream, TheLongestLengthOnThePortablePath) {
    SparseBuffer buffer(kHead, kMaxLen, kTail);
    ScopedFeatureAnswer probe(FeatureAnswer::Zero);
    const lumtest::ByteExport& e = lumtest::kByteExports[1];
    uint32_t crc = 0;
    ASSERT_EQ(e.fn(buffer.data(), kMaxLen, &crc), lumStatusOk);
    EXPECT_EQ(crc, kLongest.modelCrc(e.crc.poly)) << e.crc.name;
}

// The longest bit run: bitLen 2^31 - 1 takes N = 2^28 bytes, the last one kept
// to 7 bits. The largest offsets clear the whole first byte (2^31 - 1) or keep
// its top bit (2^31 - 25); the largest destination offset that leaves room for
// the CRC is 8 mod 32.
constexpr size_t kLongestRunBytes = size_t{1} << 28;
constexpr int32_t kLargestDstBitOffset = INT32_MAX - 23;
static_assert(kLargestDstBitOffset % 32 == 8);

struct Offsets {
    int32_t src;
    int32_t dst;
};
const Offsets kLargestOffsets = {INT32_MAX, kLargestDstBitOffset};

// dst as the model says a call over the longest run leaves it.
Bytes modelPlacement(const lumtest::BitExport& e, Offsets o, const Bytes& dst) {
    const SparseMessage message{lumtest::bitMessage(kHead.data(), o.src, static_cast<int32_t>(8 * kHead.size())),
                                8 * (kLongestRunBytes - kHead.size() - kTail.size()),
                                lumtest::bitMessage(kTail.data(), 0, static_cast<int32_t>(8 * kTail.size() - 1))};
    return lumtest::placedCrc(dst, o.dst, message.modelCrc(e.crc.poly), e.crc.width);
}

void expectLongestRun(const lumtest::BitExport& e, const uint8_t* src, Offsets o) {
    const Bytes prior = {0x01, 0x80, 0x5A, 0x00, 0x80, 0xFF};
    Bytes dst = prior;
    ASSERT_EQ(e.fn(src, o.src, dst.data(), o.dst, INT32_MAX), lumStatusOk);
    EXPECT_EQ(dst, modelPlacement(e, o, prior))
        << e.crc.name << " srcBitOffset " << o.src << ", dstBitOffset " << o.dst;
}

TEST(LargeBitStream, EveryExportOverTheLongestRunOnTheCarrylessPath) {
    if (!lumtest::hardwareHasClmul()) GTEST_SKIP() << "no carry-less multiply here";
    SparseBuffer buffer(kHead, kLongestRunBytes, kTail);
    ScopedFeatureAnswer probe(FeatureAnswer::NonZero);
    for (const lumtest::BitExport& e : lumtest::kBitExports) {
        for (const Offsets o : {Offsets{0, 0}, Offsets{INT32_MAX - 24, 3}, kLargestOffsets}) {
            expectLongestRun(e, buffer.data(), o);
        }
    }
}

TEST(LargeBitStream, TheLongestRunOnThePortablePath) {
    SparseBuffer buffer(kHead, kLongestRunBytes, kTail);
    ScopedFeatureAnswer probe(FeatureAnswer::Zero);
    expectLongestRun(lumtest::kBitExports[2], buffer.data(), kLargestOffsets);
}

// The generic CRC never asks the feature query: its kernels are chosen by the
// polynomial and the record.
struct GenericCase {
    uint64_t poly;
    bool withRecord;
    uint32_t init;
};

void expectLongestGeneric(const uint8_t* src, GenericCase c) {
    LumCRCOptPoly record{};
    ASSERT_EQ(lumsGenCRCOptPoly_8u(c.poly, &record), lumStatusOk);
    const bool builtIn = std::find(std::begin(lumtest::kBuiltInPolys), std::end(lumtest::kBuiltInPolys), c.poly) !=
                         std::end(lumtest::kBuiltInPolys);
    uint32_t crc = 0;
    EXPECT_EQ(lumsCRC_8u(src, kMaxLen, c.poly, c.withRecord ? &record : nullptr, c.init, &crc),
              builtIn || c.withRecord ? lumStatusOk : lumStatusNoTableWarning);
    EXPECT_EQ(crc, kLongest.modelCrc(c.poly, c.init)) << std::hex << "poly 0x" << c.poly << ", init 0x" << c.init;
}

// A built-in record (32 bits), the T10-DIF kernel, generated records of 24 and 8 bits.
TEST(LargeGeneric, TheFoldingKernelsAtTheLongestLength) {
    SparseBuffer buffer(kHead, kMaxLen, kTail);
    for (const GenericCase c : {GenericCase{0x104C11DB7, false, 0xFFFFFFFF}, GenericCase{0x18BB7, false, 0x1234},
                                GenericCase{0x1ABCDE1, true, 0x89ABCDEF}, GenericCase{0x107, true, 0x5A}}) {
        expectLongestGeneric(buffer.data(), c);
    }
}

TEST(LargeGeneric, TheLongestLengthWithoutARecord) {
    SparseBuffer buffer(kHead, kMaxLen, kTail);
    expectLongestGeneric(buffer.data(), {0x1000000AF, false, 0xC0FFEE11});
}

// The sparse model itself, against the plain one where both can run.
TEST(LargeInputModel, AgreesWithTheShiftRegister) {
    const Bytes head = {0xFF, 0x01};
    const Bytes tail = {0x80, 0x7E, 0x55};
    Bytes full(3000, 0);
    std::copy(head.begin(), head.end(), full.begin());
    std::copy(tail.begin(), tail.end(), full.end() - static_cast<ptrdiff_t>(tail.size()));
    const SparseMessage message{lumtest::bitsOf(head), 8 * (full.size() - head.size() - tail.size()),
                                lumtest::bitsOf(tail)};
    for (const uint64_t poly : {0x107ULL, 0x11023ULL, 0x1864CFBULL, 0x104C11DB7ULL}) {
        EXPECT_EQ(message.modelCrc(poly, 0x89ABCDEF), lumtest::modelCrc(full, poly, 0x89ABCDEF)) << std::hex << poly;
    }
}

}  // namespace
