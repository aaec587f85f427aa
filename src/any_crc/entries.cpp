// The exported calls: each checks its arguments, then calls one computation.
// Checks come in argument order; a failed one returns before anything is written.
#include "advance.h"
#include "any_crc.h"
#include "gf2/residue_ring.h"

using namespace lum::anycrc;
using lum::gf2::lowBits;

namespace {

// Puts the CRC computations behind C calls that report failure by status code. The computing calls
// test their pointers, then the model record, then whatever depends on the model's width, and only
// then compute. One-shot calls carry the register from the model's start value to the finished
// CRC. Streaming calls keep the unfinished register in the caller's state, which the start call
// must set before the first update, with the same model used throughout. Models wider than 64 bits
// branch off to routines that use both words of the register.
bool fitsWidth(uint64_t value, uint32_t width) { return (value & ~lowBits(width)) == 0; }

// A source of no bytes may be null, as an empty vector's data() is: nothing is read.
// Rare, so tested apart: a null pointer first, then its length.
bool missing(const uint8_t* src, size_t len) {
    if (src == nullptr) [[unlikely]]
        return len != 0;
    return false;
}

// A record's own checks, and whether it is one of width 1 to 64. A record
// that passes as a model but not as a narrow one is a wide one.
LumCrcStatus checkModel(const LumCrcModel* model, bool narrowOnly) {
    if (isNarrowModel(*model)) return lumcrcStatusOk;
    if (!isModel(*model)) return lumcrcStatusBadModel;
    // The narrow-only calls work on the low word alone, so a valid wide model is turned away with
    // a width error, not a model error.
    return narrowOnly ? lumcrcStatusBadWidth : lumcrcStatusOk;
}

LumCrcValue narrowValue(uint64_t low) { return {low, 0}; }

// advance() out of line: for the entries a CRC's speed does not hang on, and
// for the roads the one-shot and streaming calls do not take inline, which
// they reach with a jump. The one-shot call's copies finish the CRC with no
// second call between (docs/tuning.md#lumcrc-leaf).
[[gnu::noinline]] uint64_t advanceOutOfLine(const LumCrcModel& model, uint64_t reg, const uint8_t* src, size_t len) {
    return advance(model, reg, src, len);
}
template <Road kRoad>
[[gnu::noinline]] LumCrcStatus computeOutOfLine(const LumCrcModel& model, const uint8_t* src, size_t len,
                                                uint64_t* crc) {
    *crc = finish(model, advance<kRoad>(model, model.start.low, src, len));
    return lumcrcStatusOk;
}
template <Road kRoad>
[[gnu::noinline]] LumCrcStatus updateOutOfLine(const LumCrcModel& model, LumCrcState* state, const uint8_t* src,
                                               size_t len) {
    // A narrow register lives in the low word; the state's high word is left untouched.
    state->low = advance<kRoad>(model, state->low, src, len);
    return lumcrcStatusOk;
}
[[gnu::noinline]] LumCrcStatus updateWide(const LumCrcModel& model, LumCrcState* state, const uint8_t* src,
                                          size_t len) {
    const LumCrcValue reg = advanceWide(model, {state->low, state->high}, src, len);
    *state = {reg.low, reg.high};
    return lumcrcStatusOk;
}

}  // namespace

extern "C" {

LUMCRC_API LumCrcStatus lumcrc_model_by_name(const char* name, LumCrcModel* model) {
    if (name == nullptr || model == nullptr) return lumcrcStatusNullPointer;
    const CatalogueRow* row = findRow(name);
    if (row == nullptr) return lumcrcStatusUnknownName;
    // fillModel clears the record and derives every field again, so whatever the caller's record
    // held before does not matter.
    fillModel(row->width, row->poly, row->init, row->refin, row->refout, row->xorout, *model);
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_model_by_parameters(uint32_t width, uint64_t poly, uint64_t init, int refin, int refout,
                                                   uint64_t xorout, LumCrcModel* model) {
    if (model == nullptr) return lumcrcStatusNullPointer;
    // The width is bounded before fitsWidth builds a mask from it. Parameters here are single
    // 64-bit words, so wider models come only from the catalogue.
    if (width < 1 || width > kMaxWidth) return lumcrcStatusBadWidth;
    // The polynomial is given without its top term: at width 8, 0x07 passes, while 0x107 has bit 8
    // set and is refused.
    if (!fitsWidth(poly, width) || !fitsWidth(init, width) || !fitsWidth(xorout, width)) {
        return lumcrcStatusBadParameter;
    }
    fillModel(width, narrowValue(poly), narrowValue(init), refin != 0, refout != 0, narrowValue(xorout), *model);
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_compute(const LumCrcModel* model, const uint8_t* src, size_t len, uint64_t* crc) {
    if (model == nullptr || missing(src, len) || crc == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, true); status != lumcrcStatusOk) return status;
    // The length alone picks the road. The inline one finishes here; the others hand over all
    // remaining work, the store to crc included, to an out-of-line copy.
    switch (roadFor(len)) {
        case Road::kInline:
            *crc = finish(*model, advance<Road::kInline>(*model, model->start.low, src, len));
            return lumcrcStatusOk;
        case Road::kKernel:
            return computeOutOfLine<Road::kKernel>(*model, src, len, crc);
        case Road::kAny:
            break;
    }
    return computeOutOfLine<Road::kAny>(*model, src, len, crc);
}

LUMCRC_API LumCrcStatus lumcrc_compute_wide(const LumCrcModel* model, const uint8_t* src, size_t len,
                                            LumCrcValue* crc) {
    if (model == nullptr || missing(src, len) || crc == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, false); status != lumcrcStatusOk) return status;
    // Both kinds of model are served: a narrow one runs on the low word and its result gets a zero
    // high word.
    if (isWide(*model)) {
        *crc = finishWide(*model, advanceWide(*model, model->start, src, len));
    } else {
        *crc = narrowValue(finish(*model, advanceOutOfLine(*model, model->start.low, src, len)));
    }
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_compute_bits(const LumCrcModel* model, const uint8_t* src, size_t bitLen,
                                            uint64_t* crc) {
    // missing() only compares the length with zero, so a count of bits serves as well as one of
    // bytes.
    if (model == nullptr || missing(src, bitLen) || crc == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, true); status != lumcrcStatusOk) return status;
    // advanceBits takes the last bits from bit 7 downwards with the MSB-first step, which does not
    // fit a reflected register. The output order, refout, is not restricted.
    if (model->refin) return lumcrcStatusBadBitOrder;
    const size_t bytes = bitLen / 8;
    uint64_t reg = advanceOutOfLine(*model, model->start.low, src, bytes);
    // For bitLen 13, src[0] goes through whole and then the top five bits of src[1]. When bitLen
    // is a multiple of 8, src[bytes] would lie past the end, so it must not be read.
    if (bitLen % 8 != 0) reg = advanceBits(*model, reg, src[bytes], static_cast<uint32_t>(bitLen % 8));
    *crc = finish(*model, reg);
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_start(const LumCrcModel* model, LumCrcState* state) {
    if (model == nullptr || state == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, false); status != lumcrcStatusOk) return status;
    *state = {model->start.low, model->start.high};
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_update(const LumCrcModel* model, LumCrcState* state, const uint8_t* src, size_t len) {
    if (model == nullptr || state == nullptr || missing(src, len)) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, false); status != lumcrcStatusOk) return status;
    // Wide models leave first, because the roads below advance only the low word.
    if (isWide(*model)) return updateWide(*model, state, src, len);
    switch (roadFor(len)) {
        case Road::kInline:
            state->low = advance<Road::kInline>(*model, state->low, src, len);
            return lumcrcStatusOk;
        case Road::kKernel:
            return updateOutOfLine<Road::kKernel>(*model, state, src, len);
        case Road::kAny:
            break;
    }
    return updateOutOfLine<Road::kAny>(*model, state, src, len);
}

// The state is only read, so a caller can take the CRC so far and go on updating.
LUMCRC_API LumCrcStatus lumcrc_finish(const LumCrcModel* model, const LumCrcState* state, uint64_t* crc) {
    if (model == nullptr || state == nullptr || crc == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, true); status != lumcrcStatusOk) return status;
    *crc = finish(*model, state->low);
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_finish_wide(const LumCrcModel* model, const LumCrcState* state, LumCrcValue* crc) {
    if (model == nullptr || state == nullptr || crc == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, false); status != lumcrcStatusOk) return status;
    *crc = isWide(*model) ? finishWide(*model, {state->low, state->high}) : narrowValue(finish(*model, state->low));
    return lumcrcStatusOk;
}

// Works from two finished CRCs and B's length in bytes, without reading either message. If B is
// empty, with lenB 0 and crcB the CRC of no bytes, the result is crcA.
LUMCRC_API LumCrcStatus lumcrc_combine(const LumCrcModel* model, uint64_t crcA, uint64_t crcB, uint64_t lenB,
                                       uint64_t* crcAB) {
    if (model == nullptr || crcAB == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, true); status != lumcrcStatusOk) return status;
    if (!fitsWidth(crcA, model->width) || !fitsWidth(crcB, model->width)) return lumcrcStatusBadParameter;
    *crcAB = combine(*model, crcA, crcB, lenB);
    return lumcrcStatusOk;
}

LUMCRC_API LumCrcStatus lumcrc_check_codeword(const LumCrcModel* model, const uint8_t* codeword, size_t len,
                                              int* valid) {
    if (model == nullptr || missing(codeword, len) || valid == nullptr) return lumcrcStatusNullPointer;
    if (const LumCrcStatus status = checkModel(model, true); status != lumcrcStatusOk) return status;
    // Rounds up to whole bytes: a 12-bit CRC takes (12 + 7) / 8 = 2.
    const size_t crcBytes = (model->width + 7) / 8;
    // Keeps the subtraction below from wrapping. A codeword of exactly crcBytes passes, as an
    // empty message with its CRC.
    if (len < crcBytes) return lumcrcStatusBadLength;
    const size_t messageLen = len - crcBytes;
    const uint8_t* stored = codeword + messageLen;
    uint64_t crc = 0;
    for (size_t i = 0; i < crcBytes; ++i) {
        // Stored bytes 0x34 0x12 are read as 0x1234 by a reflected model and as 0x3412 otherwise.
        // The choice follows refin, not refout.
        const size_t significance = model->refin ? crcBytes - 1 - i : i;  // little-endian when reflected
        crc = (crc << 8) | stored[significance];
    }
    // The register stays unfinished, because leavesResidue runs the stored CRC into it and
    // compares the outcome with the model's residue. A mismatch is an answer, not an error: the
    // status is still lumcrcStatusOk, with valid 0. Bits set above the width, such as the top four
    // of a 12-bit CRC's two bytes, also give 0.
    const uint64_t messageReg = advanceOutOfLine(*model, model->start.low, codeword, messageLen);
    *valid = fitsWidth(crc, model->width) && leavesResidue(*model, messageReg, crc) ? 1 : 0;
    return lumcrcStatusOk;
}

LUMCRC_API size_t lumcrc_catalogue_size(void) { return catalogueSize(); }

LUMCRC_API LumCrcStatus lumcrc_catalogue_entry(size_t index, LumCrcCatalogueEntry* entry) {
    if (entry == nullptr) return lumcrcStatusNullPointer;
    // catalogueRow indexes the table without a check of its own, so the bound is kept here; the
    // last valid index is catalogueSize() - 1.
    if (index >= catalogueSize()) return lumcrcStatusBadIndex;
    const CatalogueRow& row = catalogueRow(index);
    *entry = LumCrcCatalogueEntry{};
    // The name and alias pointers lead into the compiled-in table: they stay valid while the
    // library is loaded, and the caller must not free them.
    entry->name = row.name;
    entry->aliases = row.aliases;
    entry->width = row.width;
    entry->refin = row.refin;
    entry->refout = row.refout;
    entry->poly = row.poly;
    entry->init = row.init;
    entry->xorout = row.xorout;
    entry->check = row.check;
    entry->residue = row.residue;
    return lumcrcStatusOk;
}

}  // extern "C"
