// Lengths on both sides of every boundary of the folding walk, for every
// export family: where the short paths end, where each width and each number
// of accumulators starts, around a pass and around where the passes start to
// fetch ahead. Each message ends at a guard page (and, again, starts at one),
// and the value is the model's. The suites run at every fold width, so each
// boundary is crossed at the width it belongs to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bit_stream_model.h"
#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "guarded_buffer.h"
#include "lumee9.h"

namespace {

using lumtest::GuardedBuffer;
using Bytes = std::vector<uint8_t>;

// The walk's boundaries in message bytes: the short paths (16), the wide walks
// and 128-bit lanes (64, 80), two and four wide registers (128, 256), passes
// of each width (64, 128, 256 bytes) and where fetching ahead starts (2 KiB
// plus a 128-bit pass, 4 KiB plus a 256- or 512-bit pass).
const size_t kBoundaries[] = {16, 64, 80, 128, 144, 256, 272, 512, 2048 + 64, 4096 + 128, 4096 + 256};
constexpr size_t kAround = 20;

std::vector<size_t> boundaryLengths() {
    std::vector<size_t> lengths;
    for (const size_t b : kBoundaries) {
        for (size_t len = b - kAround; len <= b + kAround; ++len) lengths.push_back(len);
    }
    return lengths;
}

const Bytes& message() {
    static const Bytes bytes = lumtest::randomBytes(4096 + 256 + kAround, 91);
    return bytes;
}
Bytes prefix(size_t len) { return {message().begin(), message().begin() + static_cast<ptrdiff_t>(len)}; }

const GuardedBuffer::Guard kGuards[] = {GuardedBuffer::Guard::AfterEnd, GuardedBuffer::Guard::BeforeStart};

TEST(WalkBoundaries, ByteStreamCrcs) {
    for (const auto& e : lumtest::kByteExports) {
        for (const size_t len : boundaryLengths()) {
            const uint32_t expected = lumtest::modelCrc(prefix(len), e.crc.poly);
            for (const auto guard : kGuards) {
                GuardedBuffer buffer(prefix(len), guard);
                uint32_t crc = 0;
                ASSERT_EQ(e.fn(buffer.data(), static_cast<int32_t>(len), &crc), lumStatusOk);
                ASSERT_EQ(crc, expected) << e.crc.name << ", " << len << " bytes";
            }
        }
    }
}

// The first byte masked by a source offset, the last by a bit length that
// is not whole bytes, or every bit kept.
TEST(WalkBoundaries, BitStreamCrcs) {
    for (const auto& e : lumtest::kBitExports) {
        for (const size_t len : boundaryLengths()) {
            for (const auto& [srcBitOffset, droppedBits] : {std::pair{0, 0}, std::pair{3, 5}}) {
                const auto bitLen = static_cast<int32_t>(8 * len) - droppedBits;
                const uint32_t crc =
                    lumtest::modelCrc(lumtest::bitMessage(message().data(), srcBitOffset, bitLen), e.crc.poly);
                const Bytes expected = lumtest::placedCrc(Bytes(e.k(), 0), 0, crc, e.crc.width);
                for (const auto guard : kGuards) {
                    GuardedBuffer buffer(prefix(len), guard);
                    Bytes dst(e.k(), 0);
                    ASSERT_EQ(e.fn(buffer.data(), srcBitOffset, dst.data(), 0, bitLen), lumStatusOk);
                    ASSERT_EQ(dst, expected) << e.crc.name << ", " << bitLen << " bits from offset " << srcBitOffset;
                }
            }
        }
    }
}

// Built-in polynomials of two widths, 0x18BB7, and callers' records of the
// narrowest and the widest width.
TEST(WalkBoundaries, GenericCrc) {
    constexpr uint32_t kInit = 0xC0FFEE;
    for (const uint64_t poly : {0x104C11DB7ULL, 0x1864CFBULL, 0x18BB7ULL, 0x107ULL, 0x1F4ACFB13ULL}) {
        LumCRCOptPoly table{};
        ASSERT_EQ(lumsGenCRCOptPoly_8u(poly, &table), lumStatusOk);
        for (const size_t len : boundaryLengths()) {
            const uint32_t expected = lumtest::modelCrc(prefix(len), poly, kInit);
            for (const auto guard : kGuards) {
                GuardedBuffer buffer(prefix(len), guard);
                uint32_t crc = 0;
                ASSERT_EQ(lumsCRC_8u(buffer.data(), static_cast<int32_t>(len), poly, &table, kInit, &crc), lumStatusOk);
                ASSERT_EQ(crc, expected) << std::hex << poly << std::dec << ", " << len << " bytes";
            }
        }
    }
}

}  // namespace
