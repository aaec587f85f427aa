// Fuzzes liblumcrc against the bit-serial reference: any parameter set of
// width 1 to 64 or a catalogue model, one call, two pieces streamed and
// combined, the codeword check and, for MSB-first models, a bit run.
// Input: width byte, flags (1 refin, 2 refout, 4 a catalogue model), poly,
// init and xorout words, the catalogue index and the cut (two bytes each),
// the message.
#include <vector>

#include "fuzz_input.h"
#include "lumcrc.h"
#include "reference_crc.h"

namespace {

using lumfuzz::expect;

bool chooseModel(lumfuzz::FuzzInput& in, LumCrcModel& model) {
    const uint8_t widthByte = in.take<uint8_t>();
    const uint8_t flags = in.take<uint8_t>();
    const uint64_t poly = in.take<uint64_t>(), init = in.take<uint64_t>(), xorout = in.take<uint64_t>();
    const uint16_t index = in.take<uint16_t>();
    if (flags & 4) {
        LumCrcCatalogueEntry entry;
        expect(lumcrc_catalogue_entry(index % lumcrc_catalogue_size(), &entry) == lumcrcStatusOk, "catalogue entry");
        expect(lumcrc_model_by_name(entry.name, &model) == lumcrcStatusOk, "by name");
        return entry.width <= 64;
    }
    const uint32_t width = widthByte % 64 + 1;
    const uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
    const LumCrcStatus status =
        lumcrc_model_by_parameters(width, poly, init, flags & 1, (flags >> 1) & 1, xorout, &model);
    const bool fits = (poly & ~mask) == 0 && (init & ~mask) == 0 && (xorout & ~mask) == 0;
    expect(status == (fits ? lumcrcStatusOk : lumcrcStatusBadParameter), "by parameters' status");
    if (fits) return true;
    expect(lumcrc_model_by_parameters(width, poly & mask, init & mask, flags & 1, (flags >> 1) & 1, xorout & mask,
                                      &model) == lumcrcStatusOk,
           "by parameters");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumfuzz::FuzzInput in(data, size);
    LumCrcModel model;
    const bool narrow = chooseModel(in, model);
    const uint16_t cutField = in.take<uint16_t>();
    const std::vector<uint8_t> message = in.rest();
    const uint8_t* src = message.data();
    const size_t len = message.size();
    const size_t cut = len == 0 ? 0 : cutField % (len + 1);

    const anycrctest::Params params{model.width, (anycrctest::Wide{model.poly.high} << 64) | model.poly.low,
                                    (anycrctest::Wide{model.init.high} << 64) | model.init.low, model.refin != 0,
                                    model.refout != 0, (anycrctest::Wide{model.xorout.high} << 64) | model.xorout.low};
    const anycrctest::Wide reference = anycrctest::referenceCrc(params, message);
    LumCrcValue wide;
    expect(lumcrc_compute_wide(&model, src, len, &wide) == lumcrcStatusOk, "compute_wide's status");
    expect(((anycrctest::Wide{wide.high} << 64) | wide.low) == reference, "compute_wide against the reference");

    LumCrcState state;
    expect(lumcrc_start(&model, &state) == lumcrcStatusOk && lumcrc_update(&model, &state, src, cut) == lumcrcStatusOk &&
               lumcrc_update(&model, &state, src + cut, len - cut) == lumcrcStatusOk,
           "streaming's status");
    LumCrcValue streamed;
    expect(lumcrc_finish_wide(&model, &state, &streamed) == lumcrcStatusOk, "finish_wide's status");
    expect(streamed.low == wide.low && streamed.high == wide.high, "streamed in two pieces");
    if (!narrow) return 0;

    uint64_t crc = 0, crcA = 0, crcB = 0, joined = 0;
    expect(lumcrc_compute(&model, src, len, &crc) == lumcrcStatusOk && crc == wide.low, "compute");
    expect(lumcrc_compute(&model, src, cut, &crcA) == lumcrcStatusOk &&
               lumcrc_compute(&model, src + cut, len - cut, &crcB) == lumcrcStatusOk &&
               lumcrc_combine(&model, crcA, crcB, len - cut, &joined) == lumcrcStatusOk,
           "combine's status");
    expect(joined == crc, "combined pieces");

    std::vector<uint8_t> codeword = message;
    const size_t crcBytes = (model.width + 7) / 8;
    for (size_t i = 0; i < crcBytes; ++i) {
        codeword.push_back(static_cast<uint8_t>(crc >> (8 * (model.refin ? i : crcBytes - 1 - i))));
    }
    int valid = -1;
    expect(lumcrc_check_codeword(&model, codeword.data(), codeword.size(), &valid) == lumcrcStatusOk && valid == 1,
           "codeword");

    if (!model.refin && len != 0) {
        const size_t bitLen = 8 * len - cut % 8;
        std::vector<bool> bits = anycrctest::messageBits(src, len, false);
        bits.resize(bitLen);
        uint64_t bitCrc = 0;
        expect(lumcrc_compute_bits(&model, src, bitLen, &bitCrc) == lumcrcStatusOk, "compute_bits' status");
        expect(bitCrc == static_cast<uint64_t>(anycrctest::referenceCrc(params, bits)), "bit run");
    }
    return 0;
}
