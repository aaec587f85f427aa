// The four fixed CRCs over bit runs: checks, published values, destination
// placement, every path against the model, the feature query's calls, and
// reads and writes that stay inside the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "bit_stream_model.h"
#include "crc_model.h"
#include "exports.h"
#include "feature_probe.h"
#include "guarded_buffer.h"
#include "lumcore.h"
#include "lumee9.h"

namespace {

using lumtest::FeatureAnswer;
using lumtest::GuardedBuffer;
using lumtest::ScopedFeatureAnswer;
using Bytes = std::vector<uint8_t>;

using lumtest::BitExport;

// The order of the rows matters: the tables of known values below keep one column per row and are
// indexed alongside it.
const auto& kExports = lumtest::kBitExports;

// A call's arguments besides the two buffers.
struct Framing {
    // Only the value mod 32 counts. It clears the first byte's bits below it and does not move the
    // start of the message, which stays at src[0].
    int32_t srcBitOffset;
    int32_t dstBitOffset;
    // Counted from src[0] and not from srcBitOffset, so 0xFF with srcBitOffset 4 and bitLen 8 is
    // the single byte 0xF0, not a longer run.
    int32_t bitLen;
};

std::string describe(Framing f) {
    return "srcBitOffset " + std::to_string(f.srcBitOffset) + ", dstBitOffset " + std::to_string(f.dstBitOffset) +
           ", bitLen " + std::to_string(f.bitLen);
}
// Meant for the answers from forcibleAnswers, which never include FromCore; that one would be
// labelled clmul here.
std::string answerName(FeatureAnswer answer) { return answer == FeatureAnswer::Zero ? "portable" : "clmul"; }

// The bitLen of n bytes whose last byte keeps lastBits bits (0: all eight).
int32_t bitLenOf(size_t n, int lastBits) { return static_cast<int32_t>(8 * n - (lastBits == 0 ? 0 : 8 - lastBits)); }

// dst after one call that must succeed.
Bytes callInto(const BitExport& e, const uint8_t* src, Framing f, Bytes dst) {
    // EXPECT and not ASSERT, because ASSERT can only return from a void function. dst is the
    // caller's copy, so one fill can serve several calls.
    EXPECT_EQ(e.fn(src, f.srcBitOffset, dst.data(), f.dstBitOffset, f.bitLen), lumStatusOk) << describe(f);
    return dst;
}

uint32_t modelCrcOf(const BitExport& e, const uint8_t* src, Framing f) {
    // The init argument keeps its default of 0, so leading zero bits in the message do not change
    // the CRC.
    return lumtest::modelCrc(lumtest::bitMessage(src, f.srcBitOffset, f.bitLen), e.crc.poly);
}

// dst as the model says the call leaves it.
Bytes modelInto(const BitExport& e, const uint8_t* src, Framing f, Bytes dst) {
    return lumtest::placedCrc(std::move(dst), f.dstBitOffset, modelCrcOf(e, src, f), e.crc.width);
}

// The CRC itself: placed at offset 0 it is the first k bytes, least significant first.
uint32_t crcOf(const BitExport& e, const uint8_t* src, int32_t srcBitOffset, int32_t bitLen) {
    // The extra byte behind the field is a sentinel: at destination offset 0 the call may write k
    // bytes only.
    const Bytes dst = callInto(e, src, {srcBitOffset, 0, bitLen}, Bytes(e.k() + 1, 0));
    EXPECT_EQ(dst[e.k()], 0) << "offset 0 wrote dst[k]";
    uint32_t c = 0;
    // For CRC24A over the digits, the bytes 03 E7 CD come together as 0xCDE703.
    for (size_t i = 0; i < e.k(); ++i) c |= static_cast<uint32_t>(dst[i]) << (8 * i);
    return c;
}

// Destinations pre-filled with zeros, ones and random bytes: the edge bytes are ORed into.
std::vector<Bytes> destinationFills(size_t size) {
    // Over zeros, replacing a byte and ORing into it look the same. Over ones an ORed byte stays
    // 0xFF while a replaced one shows the CRC, which tells the two apart.
    return {Bytes(size, 0x00), Bytes(size, 0xFF), lumtest::randomBytes(size, 17)};
}

// One call that must be refused: dst keeps its bytes and the feature query is not asked.
LumStatus refusedCall(const BitExport& e, const uint8_t* src, Framing f, bool nullDst) {
    // Random bytes, so that a stray write of zeros or ones does not go unseen. With nullDst the
    // vector is not passed at all, and only the status and the query count say anything.
    const Bytes before = lumtest::randomBytes(8, 5);
    Bytes dst = before;
    // Must be made before the call, since its constructor sets the query count to zero.
    ScopedFeatureAnswer probe(FeatureAnswer::FromCore);
    const LumStatus status = e.fn(src, f.srcBitOffset, nullDst ? nullptr : dst.data(), f.dstBitOffset, f.bitLen);
    EXPECT_EQ(dst, before) << "a refused call wrote the destination, " << describe(f);
    EXPECT_EQ(lumtest::featureCalls(), 0u) << "a refused call asked the feature query, " << describe(f);
    return status;
}

// The status of a call that must be refused. Once refused, it is repeated on
// an unreadable source, where any read would fault: a refused call reads nothing.
LumStatus refusedStatus(const BitExport& e, Framing f, bool nullSrc = false, bool nullDst = false) {
    // One case claims INT32_MAX bits over these 64 bytes, so the refusal has to come before the
    // length is used for reading.
    const Bytes source = lumtest::randomBytes(64, 4);
    const LumStatus status = refusedCall(e, nullSrc ? nullptr : source.data(), f, nullDst);
    // Only a negative status counts as a refusal. Were the first call wrongly accepted, repeating
    // it on the unreadable source would fault and end the whole run instead of failing one check.
    if (status < 0 && !nullSrc) {
        GuardedBuffer unreadable(0, GuardedBuffer::Guard::BeforeStart);
        EXPECT_EQ(refusedCall(e, unreadable.data(), f, nullDst), status);
    }
    return status;
}

// Each TEST_P on this fixture runs once for every row of kExports, through the instantiation
// further down.
class BitStream : public ::testing::TestWithParam<BitExport> {};

TEST_P(BitStream, FailedChecksReturnTheirStatusInOrder) {
    const BitExport& e = GetParam();
    struct Case {
        bool nullSrc;
        bool nullDst;
        Framing framing;
        LumStatus expected;
    };
    // Rows with several bad arguments pin the order of the checks: the status must belong to the
    // earliest one that fails. With offsets -1 and 9, a bitLen of 0 gives the length status and a
    // bitLen of 8 the offset status.
    const Case cases[] = {
        {true, false, {0, 0, 8}, lumStatusNullPointer},
        {true, false, {0, 0, 0}, lumStatusNullPointer},  // pointers before the length
        {false, true, {0, 0, 0}, lumStatusNullPointer},
        {true, true, {-1, -1, -1}, lumStatusNullPointer},
        {false, false, {0, 0, 0}, lumStatusBadLength},
        {false, false, {0, 0, -1}, lumStatusBadLength},
        {false, false, {0, 0, INT32_MIN}, lumStatusBadLength},
        {false, false, {-1, 9, 0}, lumStatusBadLength},  // the length before the offsets
        {false, false, {-1, 0, 8}, lumStatusBadOffset},
        {false, false, {0, -1, 8}, lumStatusBadOffset},
        {false, false, {INT32_MIN, INT32_MIN, INT32_MAX}, lumStatusBadOffset},
        {false, false, {-1, 9, 8}, lumStatusBadOffset},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusedStatus(e, c.framing, c.nullSrc, c.nullDst), c.expected) << describe(c.framing);
    }
}

// The CRC's field is dst[0] to dst[k]: a field shifted further would lose CRC
// bits, so such a call is refused rather than truncated.
TEST_P(BitStream, DestinationShiftsAbove8Mod32AreRefused) {
    const BitExport& e = GetParam();
    // These are 9, 31, 9 and 31 mod 32, so the limit is seen to apply to the remainder and not to
    // the offset itself.
    std::vector<int32_t> offsets = {41, 63, 73, INT32_MAX};
    for (int32_t d = 9; d <= 31; ++d) offsets.push_back(d);
    for (const int32_t dstBitOffset : offsets) {
        // The lengths take 1, 9 and 38 bytes, so the refusal is checked for short and long
        // messages alike.
        for (const int32_t bitLen : {1, 72, 300}) {
            EXPECT_EQ(refusedStatus(e, {0, dstBitOffset, bitLen}), lumStatusBadOffset)
                << "dstBitOffset " << dstBitOffset;
        }
    }
}

TEST_P(BitStream, DestinationShiftsUpTo8Mod32PlaceTheWholeCrc) {
    const BitExport& e = GetParam();
    // The longer message of 300 bits needs 38 bytes, which these 40 cover.
    const Bytes src = lumtest::randomBytes(40, 11);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        // 36, 40, 64 and 67 stand for the shifts 4, 8, 0 and 3.
        for (const int32_t dstBitOffset : {0, 1, 2, 3, 4, 5, 6, 7, 8, 32, 36, 40, 64, 67}) {
            for (const int32_t bitLen : {75, 300}) {
                // A shifted field takes k + 1 bytes; the one after it must keep its fill, which
                // shows a write past the field.
                for (const Bytes& fill : destinationFills(e.k() + 2)) {
                    const Framing f{3, dstBitOffset, bitLen};
                    EXPECT_EQ(callInto(e, src.data(), f, fill), modelInto(e, src.data(), f, fill))
                        << describe(f) << ", " << answerName(answer);
                }
            }
        }
    }
}

// Offsets from 8 to 31 clear the first byte and nothing more; larger ones act mod 32.
TEST_P(BitStream, SourceOffsetsActMod32) {
    const BitExport& e = GetParam();
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        for (const size_t n : {1, 2, 16, 17, 40}) {
            const Bytes src = lumtest::randomBytes(n, static_cast<uint32_t>(n));
            // 39 acts as 7 and INT32_MAX as 31, while 32 and 64 act as 0 and clear nothing.
            for (const int32_t srcBitOffset : {8, 9, 31, 32, 33, 39, 40, 63, 64, INT32_MAX}) {
                // Six bits of the last byte are kept, so n = 17 gives 134 bits. At n = 1 the same
                // byte is cut at both ends.
                const Framing f{srcBitOffset, 0, bitLenOf(n, 6)};
                EXPECT_EQ(callInto(e, src.data(), f, Bytes(4, 0)), modelInto(e, src.data(), f, Bytes(4, 0)))
                    << describe(f) << ", " << answerName(answer);
            }
        }
    }
}

TEST_P(BitStream, AsksTheFeatureQueryOnceAndAgainBeforeTheLongFallback) {
    const BitExport& e = GetParam();
    const Bytes src = lumtest::randomBytes(4096, 9);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        for (const size_t n : {1, 2, 15, 16, 17, 18, 32, 4096}) {
            // Made anew for each length, because the expected count below is that of a single
            // call.
            ScopedFeatureAnswer probe(answer);
            callInto(e, src.data(), {3, 5, bitLenOf(n, 5)}, Bytes(e.k() + 1, 0));
            // 16 bytes or fewer expect one query whatever the answer. From 17 bytes a zero answer
            // expects a second, so N 16 gives 1 and N 17 gives 2, or 1 when the answer is nonzero.
            const uint64_t expected = (n >= 17 && answer == FeatureAnswer::Zero) ? 2 : 1;
            EXPECT_EQ(lumtest::featureCalls(), expected) << "N " << n << ", " << answerName(answer);
            EXPECT_TRUE(lumtest::everyCallAskedFor(lumFeatureClmul)) << "N " << n << ", " << answerName(answer);
        }
    }
}

// Every path, every source offset 0 to 7 and every length of the last byte,
// at the lengths where the short gather, the fold's tail and its eight-block
// loop change shape.
TEST_P(BitStream, EveryPathLeavesTheBytesOfTheModel) {
    const BitExport& e = GetParam();
    std::vector<size_t> lengths;
    for (size_t n = 1; n <= 16; ++n) lengths.push_back(n);
    // Most of these sit on or beside a multiple of 16 bytes: 144 is nine blocks of 16, with 143
    // just short of it and 145 just past it.
    for (const size_t n : {17, 31, 32, 33, 47, 48, 143, 144, 145, 159, 160, 4096}) lengths.push_back(n);
    for (const size_t n : lengths) {
        const Bytes src = lumtest::randomBytes(n, static_cast<uint32_t>(n) + 100);
        // Kept for the check after the loops: a call that wrote to its source and put back a right
        // CRC would otherwise pass.
        const Bytes original = src;
        for (int32_t srcBitOffset = 0; srcBitOffset < 8; ++srcBitOffset) {
            for (int lastBits = 0; lastBits < 8; ++lastBits) {
                // Derived from the other values to save a further loop. srcBitOffset + lastBits
                // runs from 0 to 14, so every length still meets all nine shifts; n = 17 with 3
                // and 5 gives 25 % 9 = 7.
                const int32_t dstBitOffset = static_cast<int32_t>(n + static_cast<size_t>(srcBitOffset + lastBits)) % 9;
                const Framing f{srcBitOffset, dstBitOffset, bitLenOf(n, lastBits)};
                // The model goes bit by bit and is slow, so its CRC is computed once per framing
                // and only placed again for each fill.
                const uint32_t model = modelCrcOf(e, src.data(), f);
                for (const Bytes& fill : destinationFills(e.k() + 2)) {
                    const Bytes expected = lumtest::placedCrc(fill, dstBitOffset, model, e.crc.width);
                    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
                        ScopedFeatureAnswer probe(answer);
                        // ASSERT stops at the first mismatch; with this many combinations a single
                        // fault would otherwise flood the log.
                        ASSERT_EQ(callInto(e, src.data(), f, fill), expected)
                            << e.crc.name << " N " << n << ", " << describe(f) << ", " << answerName(answer);
                    }
                }
            }
        }
        ASSERT_EQ(src, original) << "the source changed, N " << n;
    }
}

// The message ends at src[N - 1] and the field at dst[k] (dst[k - 1] for
// offset 0), each against a guard page; the source also starts against one.
TEST_P(BitStream, ReadsAndWritesStayInsideTheBuffers) {
    const BitExport& e = GetParam();
    // Two buffers, because each must end exactly where its field ends. In a k + 1 byte buffer, a
    // write of one byte too many at offset 0 would miss the guard page.
    GuardedBuffer replacedField(e.k(), GuardedBuffer::Guard::AfterEnd);
    GuardedBuffer oredField(e.k() + 1, GuardedBuffer::Guard::AfterEnd);
    for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
        ScopedFeatureAnswer probe(answer);
        for (const auto guard : {GuardedBuffer::Guard::AfterEnd, GuardedBuffer::Guard::BeforeStart}) {
            // 1 to 300 bits make 1 to 38 bytes, so the message's end falls at every remainder mod
            // 16.
            for (int32_t bitLen = 1; bitLen <= 300; ++bitLen) {
                // Rounded up to whole bytes: 9 bits take 2 bytes. A byte more would leave slack
                // before the guard page and hide an overread.
                const Bytes message =
                    lumtest::randomBytes(static_cast<size_t>(bitLen + 7) / 8, static_cast<uint32_t>(bitLen));
                GuardedBuffer src(message, guard);
                for (int32_t srcBitOffset = 0; srcBitOffset < 8; ++srcBitOffset) {
                    // Moves the shift along with both loops, so it passes through 0 to 8 without a
                    // loop of its own.
                    const Framing f{srcBitOffset, (bitLen + srcBitOffset) % 9, bitLen};
                    GuardedBuffer& dst = f.dstBitOffset == 0 ? replacedField : oredField;
                    // Both destinations are reused by every call; without this the ORed edge bytes
                    // would still hold bits of the previous CRC.
                    std::fill(dst.data(), dst.data() + dst.size(), 0);
                    // Calls the export directly, since callInto would write into a vector, which
                    // has no guard page behind it.
                    ASSERT_EQ(e.fn(src.data(), f.srcBitOffset, dst.data(), f.dstBitOffset, f.bitLen), lumStatusOk);
                    ASSERT_EQ(Bytes(dst.data(), dst.data() + dst.size()),
                              modelInto(e, message.data(), f, Bytes(dst.size(), 0)))
                        << describe(f) << ", " << answerName(answer);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FixedCrcs, BitStream, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.crc.name); });

// Published CRC values, CRC16 | CRC24A | CRC24B | CRC24C, the same on every
// path; they pin the model as well.
struct KnownCrc {
    const char* what;
    Bytes src;
    int32_t srcBitOffset;
    int32_t bitLen;
    // One value per row of kExports, in the same order.
    uint32_t expected[4];
};

TEST(BitStreamValues, PublishedCrcsOnEveryPath) {
    const Bytes ff16(16, 0xFF), ff17(17, 0xFF), ff144(144, 0xFF);
    const Bytes counting = lumtest::countingBytes(256);
    // Holds counting by reference and copies its first n bytes, so first(16) is 0x00 to 0x0F.
    const auto first = [&counting](size_t n) {
        return Bytes(counting.begin(), counting.begin() + static_cast<ptrdiff_t>(n));
    };
    // Two rows can be checked by hand. A single 1 bit leaves the polynomial without its top term,
    // so 0x11023 gives 0x1023; a message of cleared bits leaves the register at its starting 0.
    const std::vector<KnownCrc> values = {
        {"digits 1-9", lumtest::digits(), 0, 72, {0x9867, 0xCDE703, 0x23EF52, 0xF48279}},
        {"digits 1-9, first byte 0x30", lumtest::digits(), 3, 72, {0x0D29, 0x30990F, 0x2AEF50, 0xE715E0}},
        {"0x01, one bit", {0x01}, 0, 1, {0x1023, 0x864CFB, 0x800063, 0xB2B117}},
        {"0x01, its bit cleared", {0x01}, 1, 8, {0, 0, 0, 0}},
        {"0xFF", {0xFF}, 0, 8, {0x1F10, 0xDD8538, 0x003E3E, 0x7AF4F4}},
        {"0xFF as 0x0F", {0xFF}, 0, 4, {0xF1F1, 0x3EFE2E, 0x0003DE, 0x425B81}},
        {"0xFF as 0xF0", {0xFF}, 4, 8, {0xEEE1, 0xE37B16, 0x003DE0, 0x38AF75}},
        {"0xFF as 0x38", {0xFF}, 3, 6, {0xB72D, 0x681E59, 0x800E51, 0xA6C876}},
        {"0xFF, offset at the length", {0xFF}, 4, 4, {0, 0, 0, 0}},
        {"0xFF 0xFF as 0xFF 0x01", {0xFF, 0xFF}, 0, 9, {0xE3C1, 0x58F527, 0xBE3E63, 0x54991F}},
        {"0xFF 0xFF, first byte cleared", {0xFF, 0xFF}, 8, 16, {0x1F10, 0xDD8538, 0x003E3E, 0x7AF4F4}},
        {"16 x 0xFF", ff16, 0, 128, {0xCD19, 0xBC6F3B, 0x9F38D9, 0x7868B9}},
        {"16 x 0xFF, 125 bits", ff16, 0, 125, {0x31EB, 0x9A5AA4, 0x1F0138, 0x349A58}},
        {"16 x 0xFF, offset 1", ff16, 1, 127, {0xAB58, 0x2FD3B8, 0x9A3891, 0x604E70}},
        {"bytes 0x00-0x0F", first(16), 0, 128, {0xC151, 0x8FA5A2, 0x1651E7, 0xD985E5}},
        {"17 x 0xFF", ff17, 0, 136, {0x0F73, 0x7A0124, 0x38C1C0, 0xD742C5}},
        {"17 x 0xFF, offset 5", ff17, 5, 133, {0xFD72, 0xCC3DD9, 0xC0D8C0, 0x9A9229}},
        {"bytes 0x00-0x10", first(17), 0, 136, {0x8BE4, 0x6D5503, 0x51E68C, 0xA93314}},
        {"bytes 0x00-0x10, 129 bits", first(17), 0, 129, {0x99F7, 0xA81B8A, 0xD1E28D, 0xDD6E80}},
        {"bytes 0x00-0x1E, offset 2", first(31), 2, 245, {0xEADB, 0x491097, 0xC79F12, 0xC1355E}},
        {"bytes 0x00-0x1F, offset 7", first(32), 7, 256, {0x654E, 0xD549B7, 0x9F25B0, 0x15A0CB}},
        {"144 x 0xFF", ff144, 0, 1152, {0xCAC0, 0x5C0F7D, 0xA9C46D, 0xDE801F}},
        {"144 x 0xFF, offset 4", ff144, 4, 1148, {0x634F, 0xE638E7, 0xA24C0C, 0x5DCA1C}},
        {"bytes 0x00-0xFF", counting, 0, 2048, {0x0D5C, 0xD5549F, 0x7FDB6B, 0x14CC22}},
        {"bytes 0x00-0xFF, offset 3", counting, 3, 2045, {0xF1AE, 0xF36100, 0xFFE28A, 0x583EC3}},
    };
    for (const KnownCrc& v : values) {
        for (size_t i = 0; i < 4; ++i) {
            const BitExport& e = kExports[i];
            // Runs outside the loop over the answers, as the model does not depend on the
            // processor.
            EXPECT_EQ(modelCrcOf(e, v.src.data(), {v.srcBitOffset, 0, v.bitLen}), v.expected[i])
                << "model " << e.crc.name << " over " << v.what;
            for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
                ScopedFeatureAnswer probe(answer);
                // crcOf places the CRC at offset 0, so a failure here points to the CRC itself and
                // not to the shifting of the field.
                EXPECT_EQ(crcOf(e, v.src.data(), v.srcBitOffset, v.bitLen), v.expected[i])
                    << e.crc.name << " over " << v.what << ", " << answerName(answer);
            }
        }
    }
}

// Published destination bytes for the digits 1-9: the field in address order,
// followed by bytes that must keep the fill.
struct KnownPlacement {
    int32_t dstBitOffset;
    uint8_t fill;
    Bytes expected[4];
};

TEST(BitStreamValues, PublishedPlacementsOnEveryPath) {
    // With shift 4 the CRC16 0x9867 becomes 0x98670, stored low byte first as 70 86 09. Over 0xFF
    // the outer two bytes are ORed and stay FF, while the middle one is replaced by 86.
    const KnownPlacement placements[] = {
        {0, 0x00, {{0x67, 0x98}, {0x03, 0xE7, 0xCD}, {0x52, 0xEF, 0x23}, {0x79, 0x82, 0xF4}}},
        {0, 0xFF, {{0x67, 0x98}, {0x03, 0xE7, 0xCD}, {0x52, 0xEF, 0x23}, {0x79, 0x82, 0xF4}}},
        {4, 0x00, {{0x70, 0x86, 0x09}, {0x30, 0x70, 0xDE, 0x0C}, {0x20, 0xF5, 0x3E, 0x02}, {0x90, 0x27, 0x48, 0x0F}}},
        {4, 0xFF, {{0xFF, 0x86, 0xFF}, {0xFF, 0x70, 0xDE, 0xFF}, {0xFF, 0xF5, 0x3E, 0xFF}, {0xFF, 0x27, 0x48, 0xFF}}},
        {36, 0x00, {{0x70, 0x86, 0x09}, {0x30, 0x70, 0xDE, 0x0C}, {0x20, 0xF5, 0x3E, 0x02}, {0x90, 0x27, 0x48, 0x0F}}},
        {7, 0x00, {{0x80, 0x33, 0x4C}, {0x80, 0x81, 0xF3, 0x66}, {0x00, 0xA9, 0xF7, 0x11}, {0x80, 0x3C, 0x41, 0x7A}}},
        {8, 0x00, {{0x00, 0x67, 0x98}, {0x00, 0x03, 0xE7, 0xCD}, {0x00, 0x52, 0xEF, 0x23}, {0x00, 0x79, 0x82, 0xF4}}},
    };
    const Bytes digits = lumtest::digits();
    // The longest field is four bytes, a shifted 24-bit CRC, so at least two bytes always follow
    // it to show a stray write.
    constexpr size_t kDstSize = 6;
    for (const KnownPlacement& p : placements) {
        for (size_t i = 0; i < 4; ++i) {
            Bytes expected = p.expected[i];
            // The table lists only the field's own bytes; the rest of the destination is expected
            // to keep the fill.
            expected.resize(kDstSize, p.fill);
            const Framing f{0, p.dstBitOffset, 72};
            EXPECT_EQ(modelInto(kExports[i], digits.data(), f, Bytes(kDstSize, p.fill)), expected)
                << "model " << kExports[i].crc.name << ", " << describe(f);
            for (const FeatureAnswer answer : lumtest::forcibleAnswers()) {
                ScopedFeatureAnswer probe(answer);
                EXPECT_EQ(callInto(kExports[i], digits.data(), f, Bytes(kDstSize, p.fill)), expected)
                    << kExports[i].crc.name << ", " << describe(f) << " into 0x" << std::hex << int{p.fill} << ", "
                    << answerName(answer);
            }
        }
    }
}

// bitLen 2^31 - 1 is 2^28 bytes. Untouched pages read as zeros, so the message
// is zeros and then 0x81 kept to its low seven bits: the CRC of the byte 0x01.
TEST(BitStreamLongest, LargestBitLenReadsExactly2To28Bytes) {
    if (!lumtest::hardwareHasClmul()) GTEST_SKIP() << "the bitwise loop over 2^31 bits is too slow for a test";
    const size_t n = size_t{1} << 28;
    GuardedBuffer src(n, GuardedBuffer::Guard::AfterEnd);
    // The byte's top bit sits at position 2^31 - 1, the first one past bitLen. If it were not
    // cleared, the message would end in 0x81 and the CRC would differ.
    src.data()[n - 1] = 0x81;
    ScopedFeatureAnswer probe(FeatureAnswer::NonZero);
    for (const BitExport& e : kExports) {
        // The zeros before the last byte leave the register at 0, so the final 1 bit leaves P
        // without its top term, 0x1023 for CRC16. The widths are 16 and 24, so the 32-bit shift
        // stays in range.
        const uint32_t lowBitsOfP = static_cast<uint32_t>(e.crc.poly) & ((1u << e.crc.width) - 1);
        EXPECT_EQ(crcOf(e, src.data(), 0, INT32_MAX), lowBitsOfP) << e.crc.name;
    }
}

}  // namespace
