// A software model of the folding engine's vector type: W lanes of 128 bits,
// a portable carry-less multiply, and loads that must stay inside the window
// the test allows. With it the walk of every width runs on any machine.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "fold/fold_keys.h"

namespace lumtest {

struct SoftLane {
    uint64_t high;
    uint64_t low;
};
inline SoftLane operator^(SoftLane a, SoftLane b) { return {a.high ^ b.high, a.low ^ b.low}; }

// The 128-bit carry-less product of two 64-bit polynomials.
inline SoftLane clmul(uint64_t a, uint64_t b) {
    SoftLane product{0, 0};
    for (int i = 0; i < 64; ++i) {
        if ((b >> i) & 1) {
            product.low ^= a << i;
            if (i != 0) product.high ^= a >> (64 - i);
        }
    }
    return product;
}

// The bytes a walk may read; every load of the model checks that it stays inside.
class ReadWindow {
public:
    ReadWindow(const uint8_t* begin, size_t size) {
        begin_ = begin;
        end_ = begin + size;
    }
    ~ReadWindow() { begin_ = end_ = nullptr; }
    ReadWindow(const ReadWindow&) = delete;
    ReadWindow& operator=(const ReadWindow&) = delete;

    static void check(const uint8_t* p, size_t size) {
        EXPECT_TRUE(p >= begin_ && p + size <= end_)
            << "read of " << size << " bytes at offset " << (p - begin_) << " of a window of " << (end_ - begin_);
    }

private:
    static inline thread_local const uint8_t* begin_ = nullptr;
    static inline thread_local const uint8_t* end_ = nullptr;
};

template <size_t W>
struct SoftVector {
    struct Reg {
        SoftLane lane[W];
        friend Reg operator^(const Reg& a, const Reg& b) {
            Reg sum;
            for (size_t i = 0; i < W; ++i) sum.lane[i] = a.lane[i] ^ b.lane[i];
            return sum;
        }
    };
    using Block = SoftLane;
    static constexpr size_t kBlocks = W;

    // MSB-first a big-endian number; LSB-first the bytes as they lie, byte 0
    // in the low word's low bits.
    template <lum::fold::BitOrder kOrder = lum::fold::BitOrder::kMsbFirst>
    static SoftLane loadBlock(const uint8_t* p) {
        ReadWindow::check(p, 16);
        SoftLane block{0, 0};
        for (int i = 0; i < 8; ++i) {
            if constexpr (kOrder == lum::fold::BitOrder::kLsbFirst) {
                block.low |= uint64_t{p[i]} << (8 * i);
                block.high |= uint64_t{p[8 + i]} << (8 * i);
            } else {
                block.high = (block.high << 8) | p[i];
                block.low = (block.low << 8) | p[8 + i];
            }
        }
        return block;
    }
    template <lum::fold::BitOrder kOrder = lum::fold::BitOrder::kMsbFirst>
    static Reg load(const uint8_t* p) {
        Reg v;
        for (size_t i = 0; i < W; ++i) v.lane[i] = loadBlock<kOrder>(p + 16 * i);
        return v;
    }
    // Like a masked load: the lanes before the last `keep` are neither read nor kept.
    template <lum::fold::BitOrder kOrder = lum::fold::BitOrder::kMsbFirst>
    static Reg loadLastBlocks(const uint8_t* p, size_t keep) {
        Reg v;
        for (size_t i = 0; i < W; ++i) v.lane[i] = i + keep >= W ? loadBlock<kOrder>(p + 16 * i) : SoftLane{0, 0};
        return v;
    }
    static Reg broadcast(lum::fold::KeyPair k) {
        Reg v;
        for (size_t i = 0; i < W; ++i) v.lane[i] = {k.high, k.low};
        return v;
    }
    static Reg broadcastOperandsOf(const uint32_t* p) {
        return broadcast({lum::fold::operandOf(p[0]), lum::fold::operandOf(p[1])});
    }
    static Reg laneKeys(const lum::fold::KeyPair (&k)[W]) {
        Reg v;
        for (size_t i = 0; i < W; ++i) v.lane[i] = {k[i].high, k[i].low};
        return v;
    }
    static Reg laneKeysOfRun(lum::fold::KeyWordRun run) {
        Reg v;
        for (size_t i = 0; i < W; ++i) {
            const size_t pair = 2 * (W - 1 - i);
            v.lane[i] = {run.words[pair + 1], pair == 0 ? run.first : run.words[pair]};
        }
        return v;
    }
    static Reg fold(const Reg& v, const Reg& key) {
        Reg out;
        for (size_t i = 0; i < W; ++i) {
            out.lane[i] = clmul(v.lane[i].low, key.lane[i].low) ^ clmul(v.lane[i].high, key.lane[i].high);
        }
        return out;
    }
    static Reg fold(const Reg& v, const Reg& key, const Reg& add) { return fold(v, key) ^ add; }
    static Reg foldHalves(const Reg& v, const Reg& lowKeys, const Reg& highKeys) {
        Reg out;
        for (size_t i = 0; i < W; ++i) {
            out.lane[i] = clmul(v.lane[i].low, lowKeys.lane[i].low) ^ clmul(v.lane[i].high, highKeys.lane[i].low);
        }
        return out;
    }
    static Reg foldHalves(const Reg& v, const Reg& lowKeys, const Reg& highKeys, const Reg& add) {
        return foldHalves(v, lowKeys, highKeys) ^ add;
    }
    static Reg replaceFirstBlock(Reg loaded, Block first) {
        loaded.lane[0] = first;
        return loaded;
    }
    static Block sumLanes(const Reg& v) {
        SoftLane sum{0, 0};
        for (size_t i = 0; i < W; ++i) sum = sum ^ v.lane[i];
        return sum;
    }
};

}  // namespace lumtest
