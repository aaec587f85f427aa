// liblumcrc's walk where a read past either end of the caller's bytes would
// fault: every length to 300 bytes and 17 either side of each power of two
// from 512 to 4096, each message flush against a guard page after its end,
// and again starting at every offset 0 to 63 from a page that follows a guard
// page (the walk's first loads at every alignment; under AddressSanitizer the
// bytes around the message are poisoned as well, which catches a read within
// the page). A reflected 32-bit model, both bit orders at 64 bits and two
// narrow MSB-first ones, against the bit-serial model; registered once per
// fold width and on the portable path.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "crc_model.h"
#include "guarded_buffer.h"
#include "lumcrc.h"

#if defined(__SANITIZE_ADDRESS__)
#    define LUM_TEST_ASAN 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define LUM_TEST_ASAN 1
#    endif
#endif
#if defined(LUM_TEST_ASAN)
#    include <sanitizer/asan_interface.h>
#endif

namespace {

using lumtest::GuardedBuffer;
using lumtest::Wide;
using Bytes = std::vector<uint8_t>;

constexpr size_t kAround = 17;
constexpr size_t kLongestShort = 300;
constexpr size_t kPowersOfTwo[] = {512, 1024, 2048, 4096};
constexpr size_t kStartOffsets = 64;

std::vector<size_t> walkLengths() {
    std::vector<size_t> lengths;
    for (size_t len = 0; len <= kLongestShort; ++len) lengths.push_back(len);
    for (const size_t p : kPowersOfTwo) {
        for (size_t len = p - kAround; len <= p + kAround; ++len) lengths.push_back(len);
    }
    return lengths;
}

const Bytes& message() {
    static const Bytes bytes = lumtest::randomBytes(kPowersOfTwo[3] + kAround, 4096);
    return bytes;
}
Bytes prefix(size_t len) { return {message().begin(), message().begin() + static_cast<ptrdiff_t>(len)}; }

// Under AddressSanitizer, the bytes of a buffer around a message in it are
// unaddressable while the object lives: byte-exact after the message, to the
// sanitizer's 8-byte granule before it.
class PoisonedMargins {
public:
    PoisonedMargins(uint8_t* buffer, size_t size, size_t offset, size_t len) : buffer_(buffer), size_(size) {
#if defined(LUM_TEST_ASAN)
        ASAN_POISON_MEMORY_REGION(buffer, offset);
        ASAN_POISON_MEMORY_REGION(buffer + offset + len, size - offset - len);
#else
        (void)buffer_, (void)size_, (void)offset, (void)len;
#endif
    }
    ~PoisonedMargins() {
#if defined(LUM_TEST_ASAN)
        ASAN_UNPOISON_MEMORY_REGION(buffer_, size_);
#endif
    }
    PoisonedMargins(const PoisonedMargins&) = delete;
    PoisonedMargins& operator=(const PoisonedMargins&) = delete;

private:
    uint8_t* buffer_;
    size_t size_;
};

Wide wideOf(LumCrcValue v) { return (Wide{v.high} << 64) | v.low; }

// What a message must give on each entry that walks it, from the model.
struct Expected {
    uint64_t crc;        // lumcrc_compute
    uint64_t continued;  // streamed after the check string
    uint64_t bitRun;     // its first 8 len - 3 bits (MSB-first models of 1 byte or more)
};

class AnyCrcWalk : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_EQ(lumcrc_model_by_name(GetParam(), &model), lumcrcStatusOk); }

    lumtest::CrcParameters params() const {
        return {model.width,      wideOf(model.poly), wideOf(model.init),
                model.refin != 0, model.refout != 0,  wideOf(model.xorout)};
    }

    Expected expected(const Bytes& bytes) const {
        Bytes continued = lumtest::digits();
        continued.insert(continued.end(), bytes.begin(), bytes.end());
        std::vector<bool> bits = lumtest::bitsOf(bytes);
        bits.resize(bits.empty() ? 0 : bits.size() - 3);
        return {static_cast<uint64_t>(lumtest::referenceCrc(params(), bytes)),
                static_cast<uint64_t>(lumtest::referenceCrc(params(), continued)),
                model.refin ? 0 : static_cast<uint64_t>(lumtest::referenceCrc(params(), bits))};
    }

    // Every entry that walks the len bytes at src.
    void walk(const uint8_t* src, size_t len, const Expected& want, const std::string& where) const {
        uint64_t crc = 0;
        ASSERT_EQ(lumcrc_compute(&model, src, len, &crc), lumcrcStatusOk);
        ASSERT_EQ(crc, want.crc) << len << " bytes " << where;

        LumCrcState state{};
        ASSERT_EQ(lumcrc_start(&model, &state), lumcrcStatusOk);
        ASSERT_EQ(lumcrc_update(&model, &state, lumtest::digits().data(), 9), lumcrcStatusOk);
        ASSERT_EQ(lumcrc_update(&model, &state, src, len), lumcrcStatusOk);
        ASSERT_EQ(lumcrc_finish(&model, &state, &crc), lumcrcStatusOk);
        ASSERT_EQ(crc, want.continued) << len << " bytes after the check string " << where;

        if (model.refin || len == 0) return;
        ASSERT_EQ(lumcrc_compute_bits(&model, src, 8 * len - 3, &crc), lumcrcStatusOk);
        ASSERT_EQ(crc, want.bitRun) << 8 * len - 3 << " bits " << where;
    }

    LumCrcModel model{};
};

TEST_P(AnyCrcWalk, NoLengthOrAlignmentReadsBeyondTheMessage) {
    for (const size_t len : walkLengths()) {
        const Bytes bytes = prefix(len);
        const Expected want = expected(bytes);
        {
            GuardedBuffer buffer(bytes, GuardedBuffer::Guard::AfterEnd);
            walk(buffer.data(), len, want, "ending at a guard page");
            if (HasFatalFailure()) return;
        }
        GuardedBuffer buffer(len + kStartOffsets - 1, GuardedBuffer::Guard::BeforeStart);
        for (size_t offset = 0; offset < kStartOffsets; ++offset) {
            if (len != 0) std::memcpy(buffer.data() + offset, bytes.data(), len);
            const PoisonedMargins margins(buffer.data(), buffer.size(), offset, len);
            walk(buffer.data() + offset, len, want, "from " + std::to_string(offset) + " bytes past a guard page");
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, AnyCrcWalk,
                         ::testing::Values("CRC-32/ISO-HDLC", "CRC-64/XZ", "CRC-64/WE", "CRC-6/NR", "CRC-11/NR"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
