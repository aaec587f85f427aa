// Fuzzes every entry of liblumcrc against the test tree's bit-serial model:
// any parameter set of width 1 to 64 in either bit order, a catalogue model
// (CRC-82/DARC included) or one found by a name from the input; one call, two
// pieces streamed and combined, the codeword check with and without a flipped
// bit and, for MSB-first models, a bit run. Input: width byte, flags (1 refin,
// 2 refout, 4 a catalogue model, 8 a name of up to 31 bytes from the input),
// poly, init and xorout words, the catalogue index and the cut (two bytes
// each), the name's length byte and the name when asked, the message.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "crc_model.h"
#include "fuzz_input.h"
#include "lumcrc.h"

namespace {

using lumfuzz::expect;
using lumtest::Wide;

Wide wideOf(LumCrcValue v) { return (Wide{v.high} << 64) | v.low; }

bool sameRecord(const LumCrcModel& a, const LumCrcModel& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The catalogue entry that has this name or alias, in any case; size() when none.
size_t entryNamed(const std::string& name) {
    for (size_t i = 0; i < lumcrc_catalogue_size(); ++i) {
        LumCrcCatalogueEntry entry;
        expect(lumcrc_catalogue_entry(i, &entry) == lumcrcStatusOk, "catalogue entry");
        std::string names = std::string(entry.name) + "," + entry.aliases;
        for (size_t from = 0; from <= names.size();) {
            const size_t comma = std::min(names.find(',', from), names.size());
            if (comma > from && equalIgnoringCase(names.substr(from, comma - from), name)) return i;
            from = comma + 1;
        }
    }
    return lumcrc_catalogue_size();
}

// The record of the catalogue's model at index, through its first name.
void catalogueModel(size_t index, LumCrcModel& model) {
    LumCrcCatalogueEntry entry;
    expect(lumcrc_catalogue_entry(index, &entry) == lumcrcStatusOk, "catalogue entry");
    expect(lumcrc_model_by_name(entry.name, &model) == lumcrcStatusOk, "by name");
    expect(model.width == entry.width && wideOf(model.poly) == wideOf(entry.poly), "the entry's parameters");
}

// A name from the input: a catalogue model's record, or its status and the record untouched.
bool modelByInputName(const std::string& name, LumCrcModel& model) {
    const size_t index = entryNamed(name);
    LumCrcModel found;
    std::memset(&found, 0x5A, sizeof found);
    const LumCrcModel untouched = found;
    const LumCrcStatus status = lumcrc_model_by_name(name.c_str(), &found);
    if (index == lumcrc_catalogue_size()) {
        expect(status == lumcrcStatusUnknownName && sameRecord(found, untouched), "an unknown name");
        return false;
    }
    expect(status == lumcrcStatusOk, "a known name's status");
    catalogueModel(index, model);
    expect(sameRecord(found, model), "a known name's record");
    return true;
}

void modelByParameters(uint8_t widthByte, uint8_t flags, uint64_t poly, uint64_t init, uint64_t xorout,
                       LumCrcModel& model) {
    const uint32_t width = widthByte % 64 + 1;
    const uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    const int refin = flags & 1, refout = (flags >> 1) & 1;
    const LumCrcStatus status = lumcrc_model_by_parameters(width, poly, init, refin, refout, xorout, &model);
    const bool fits = (poly & ~mask) == 0 && (init & ~mask) == 0 && (xorout & ~mask) == 0;
    expect(status == (fits ? lumcrcStatusOk : lumcrcStatusBadParameter), "by parameters' status");
    if (fits) return;
    expect(lumcrc_model_by_parameters(width, poly & mask, init & mask, refin, refout, xorout & mask, &model) ==
               lumcrcStatusOk,
           "by parameters");
}

// The message, then its CRC in ceil(width / 8) bytes in the model's byte order.
std::vector<uint8_t> codewordOf(const LumCrcModel& model, std::vector<uint8_t> message, uint64_t crc) {
    const size_t crcBytes = (model.width + 7) / 8;
    for (size_t i = 0; i < crcBytes; ++i) {
        message.push_back(static_cast<uint8_t>(crc >> (8 * (model.refin ? i : crcBytes - 1 - i))));
    }
    return message;
}

bool isCodeword(const LumCrcModel& model, const std::vector<uint8_t>& bytes) {
    int valid = -1;
    expect(lumcrc_check_codeword(&model, bytes.data(), bytes.size(), &valid) == lumcrcStatusOk, "codeword's status");
    expect(valid == 0 || valid == 1, "codeword's answer");
    return valid == 1;
}

// The entries of models of width 1 to 64: compute, streaming, combine, codewords, bit runs.
void checkNarrow(const LumCrcModel& model, const lumtest::CrcParameters& params, const std::vector<uint8_t>& message,
                 size_t cut, Wide reference) {
    const uint8_t* src = lumfuzz::sourceOf(message);
    const size_t len = message.size();
    uint64_t crc = 0, crcA = 0, crcB = 0, joined = 0, streamed = 0;
    expect(lumcrc_compute(&model, src, len, &crc) == lumcrcStatusOk && crc == reference, "compute");

    LumCrcState state;
    expect(lumcrc_start(&model, &state) == lumcrcStatusOk &&
               lumcrc_update(&model, &state, src, cut) == lumcrcStatusOk &&
               lumcrc_update(&model, &state, src + cut, len - cut) == lumcrcStatusOk &&
               lumcrc_finish(&model, &state, &streamed) == lumcrcStatusOk,
           "streaming's status");
    expect(streamed == crc, "streamed in two pieces");

    expect(lumcrc_compute(&model, src, cut, &crcA) == lumcrcStatusOk &&
               lumcrc_compute(&model, src + cut, len - cut, &crcB) == lumcrcStatusOk &&
               lumcrc_combine(&model, crcA, crcB, len - cut, &joined) == lumcrcStatusOk,
           "combine's status");
    expect(joined == crc, "combined pieces");

    std::vector<uint8_t> codeword = codewordOf(model, message, crc);
    expect(isCodeword(model, codeword), "a codeword");
    // Any one flipped bit changes the register unless P = x^width (poly 0).
    if (model.poly.low != 0) {
        const size_t bit = cut % (8 * codeword.size());
        codeword[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        expect(!isCodeword(model, codeword), "a codeword with a flipped bit");
    }

    uint64_t bitCrc = 0x5A5A;
    const size_t bitLen = len == 0 ? 0 : 8 * len - cut % 8;
    const LumCrcStatus bitStatus = lumcrc_compute_bits(&model, src, bitLen, &bitCrc);
    if (model.refin) {
        expect(bitStatus == lumcrcStatusBadBitOrder && bitCrc == 0x5A5A, "a bit run of a reflected model");
        return;
    }
    std::vector<bool> bits = lumtest::bitsOf(message);
    bits.resize(bitLen);
    expect(bitStatus == lumcrcStatusOk, "compute_bits' status");
    expect(bitCrc == lumtest::referenceCrc(params, bits), "bit run");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumfuzz::FuzzInput in(data, size);
    const uint8_t widthByte = in.take<uint8_t>();
    const uint8_t flags = in.take<uint8_t>();
    const uint64_t poly = in.take<uint64_t>(), init = in.take<uint64_t>(), xorout = in.take<uint64_t>();
    const uint16_t index = in.take<uint16_t>();
    const uint16_t cutField = in.take<uint16_t>();
    std::string name;
    if (flags & 8) {
        const size_t nameLength = in.take<uint8_t>() % 32;
        for (size_t i = 0; i < nameLength; ++i) name.push_back(static_cast<char>(in.take<uint8_t>()));
        name = name.c_str();  // up to a zero byte, as the C call reads it
    }
    const std::vector<uint8_t> message = in.rest();

    LumCrcModel model;
    if (flags & 8) {
        if (!modelByInputName(name, model)) return 0;
    } else if (flags & 4) {
        LumCrcCatalogueEntry entry;
        std::memset(&entry, 0x5A, sizeof entry);
        const LumCrcCatalogueEntry untouched = entry;
        expect(lumcrc_catalogue_entry(lumcrc_catalogue_size() + index, &entry) == lumcrcStatusBadIndex &&
                   std::memcmp(&entry, &untouched, sizeof entry) == 0,
               "an index beyond the catalogue");
        catalogueModel(index % lumcrc_catalogue_size(), model);
    } else {
        modelByParameters(widthByte, flags, poly, init, xorout, model);
    }

    const uint8_t* src = lumfuzz::sourceOf(message);
    const size_t len = message.size();
    const size_t cut = len == 0 ? 0 : cutField % (len + 1);
    const lumtest::CrcParameters params{model.width,      wideOf(model.poly), wideOf(model.init),
                                        model.refin != 0, model.refout != 0,  wideOf(model.xorout)};
    const Wide reference = lumtest::referenceCrc(params, message);

    LumCrcValue wide;
    expect(lumcrc_compute_wide(&model, src, len, &wide) == lumcrcStatusOk, "compute_wide's status");
    expect(wideOf(wide) == reference, "compute_wide against the reference");
    LumCrcState state;
    expect(lumcrc_start(&model, &state) == lumcrcStatusOk &&
               lumcrc_update(&model, &state, src, cut) == lumcrcStatusOk &&
               lumcrc_update(&model, &state, src + cut, len - cut) == lumcrcStatusOk,
           "streaming's status");
    LumCrcValue streamed;
    expect(lumcrc_finish_wide(&model, &state, &streamed) == lumcrcStatusOk, "finish_wide's status");
    expect(wideOf(streamed) == reference, "streamed in two pieces, wide");

    if (model.width <= 64) {
        checkNarrow(model, params, message, cut, reference);
    } else {
        uint64_t crc = 0x5A5A;
        expect(lumcrc_compute(&model, src, len, &crc) == lumcrcStatusBadWidth && crc == 0x5A5A,
               "a wide model's 64-bit CRC");
    }
    return 0;
}
