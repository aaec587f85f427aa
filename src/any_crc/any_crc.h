// The library's inside: filling a model's record, the compiled catalogue, and
// the computations the entries call once their arguments have passed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gf2/residue_ring.h"
#include "lumcrc.h"

namespace lum::anycrc {

// The widest model the catalogue holds; the record's own parameters stop at 64.
constexpr uint32_t kMaxWidth = 64;
constexpr uint32_t kMaxWideWidth = 128;

// A catalogue row as compiled in from data/crc-catalogue.tsv.
struct CatalogueRow {
    const char* name;
    const char* aliases;
    uint32_t width;
    LumCrcValue poly, init;
    bool refin, refout;
    LumCrcValue xorout, check, residue;
};
size_t catalogueSize();
const CatalogueRow& catalogueRow(size_t index);
// The row with this name or alias in any case; null when none has it.
const CatalogueRow* findRow(const char* name);

// Fills a record whose parameters have been checked (width 1 to 128).
void fillModel(uint32_t width, LumCrcValue poly, LumCrcValue init, bool refin, bool refout, LumCrcValue xorout,
               LumCrcModel& model);
// "LCRC": a record this library filled. A record it did not fill is refused
// before its table is read, though any contents would only give a wrong CRC.
constexpr uint32_t kModelTag = 0x4352434CU;
// Whether the record was filled by fillModel (and not changed since in its
// tag or width), and whether it is one of width 1 to 64: the common case, in
// one test of each field.
inline bool isModel(const LumCrcModel& model) {
    return model.tag == kModelTag && model.width >= 1 && model.width <= kMaxWideWidth;
}
inline bool isNarrowModel(const LumCrcModel& model) { return model.tag == kModelTag && model.width - 1 < kMaxWidth; }
inline bool isWide(const LumCrcModel& model) { return model.width > kMaxWidth; }

// The register after len more bytes of a model of width 1 to 64: advance.h.
// The same, one bit at a time, for any width (the wide models' only path).
LumCrcValue advanceWide(const LumCrcModel& model, LumCrcValue reg, const uint8_t* src, size_t len);
// bits (1 to 7) more message bits from the top of byte, MSB-first models.
uint64_t advanceBits(const LumCrcModel& model, uint64_t reg, uint8_t byte, uint32_t bits);

// The register of an MSB-first model as a number of width bits, or of a
// reflected one as it stands: the form the residue ring works in.
inline uint64_t ringForm(const LumCrcModel& model, uint64_t reg) {
    return model.refin ? reg : reg >> (64 - model.width);
}

// A register's CRC: reflected if refout, XORed with xorout. And without
// xorout. Inline: every CRC ends here.
inline uint64_t unxoredOutput(const LumCrcModel& model, uint64_t reg) {
    const uint64_t value = ringForm(model, reg);
    return model.refin != model.refout ? gf2::reflect(value, model.width) : value;
}
inline uint64_t finish(const LumCrcModel& model, uint64_t reg) { return unxoredOutput(model, reg) ^ model.xorout.low; }
LumCrcValue finishWide(const LumCrcModel& model, LumCrcValue reg);

// The CRC of A||B from those of A and B (below 2^width) and B's length.
uint64_t combine(const LumCrcModel& model, uint64_t crcA, uint64_t crcB, uint64_t lenB);
// Whether the message and the CRC value that follows it leave the residue.
bool leavesResidue(const LumCrcModel& model, uint64_t messageReg, uint64_t storedCrc);

}  // namespace lum::anycrc
