// The tool's calls into liblumcrc: a CRC streamed chunk by chunk, one-shot
// CRCs and the joining of two, each reporting liblumcrc's status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lumcrc.h"
#include "numbers.h"

namespace lumcrc {

inline WideNumber wideValue(const LumCrcValue& value) { return (WideNumber{value.high} << 64) | value.low; }

inline bool sameValue(const LumCrcValue& a, const LumCrcValue& b) { return a.low == b.low && a.high == b.high; }

// "lumcrcStatusBadModel (-5)" and the like.
std::string crcStatusText(LumCrcStatus status);

// A message's CRC from the pieces it arrives in: one lumcrc_update per piece,
// however large, so that the tool adds no work per byte.
class StreamedCrc {
public:
    explicit StreamedCrc(const LumCrcModel& model) : model_(&model) { status_ = lumcrc_start(model_, &state_); }

    void update(const uint8_t* data, size_t len) {
        if (status_ == lumcrcStatusOk) status_ = lumcrc_update(model_, &state_, data, len);
    }
    // The CRC so far; or the first status that was not lumcrcStatusOk, and crc untouched.
    LumCrcStatus finish(LumCrcValue& crc) const {
        return status_ == lumcrcStatusOk ? lumcrc_finish_wide(model_, &state_, &crc) : status_;
    }

private:
    const LumCrcModel* model_;
    LumCrcState state_{};
    LumCrcStatus status_;
};

// The CRC of len bytes, for a model of any width.
inline LumCrcStatus computeCrc(const LumCrcModel& model, const uint8_t* data, size_t len, LumCrcValue& crc) {
    return lumcrc_compute_wide(&model, data, len, &crc);
}

// Whether lumcrc_combine can join two of the model's CRCs: widths 1 to 64.
inline bool combinable(const LumCrcModel& model) { return model.width <= 64; }

// The CRC of A followed by B from the CRCs of each and B's length; a combinable model only.
inline LumCrcStatus combineCrcs(const LumCrcModel& model, const LumCrcValue& a, const LumCrcValue& b, uint64_t lengthB,
                                LumCrcValue& ab) {
    uint64_t joined = 0;
    const LumCrcStatus status = lumcrc_combine(&model, a.low, b.low, lengthB, &joined);
    if (status == lumcrcStatusOk) ab = {joined, 0};
    return status;
}

}  // namespace lumcrc
