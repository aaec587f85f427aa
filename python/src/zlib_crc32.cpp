// lumee9.crc32(): zlib.crc32's CRC (CRC-32/ISO-HDLC), carried on from a
// previous value as zlib's is, through liblumcrc's catalogue model.
#include <utility>

#include "extension.h"
#include "lumcrc.h"
#include "param_sets.h"

namespace lumpy {
namespace {

// zlib's value is the CRC of the bytes before; liblumcrc goes on only from its
// own state. Four bytes whose CRC is the value lead to that state: over four
// bytes the CRC is an affine map of their 32 bits, invertible since the
// polynomial has its x^0 term, and inverted once when the module loads.
// (Combining the value with the data's CRC instead costs ~0.8 us a call.)
struct IsoHdlc {
    LumCrcModel record;
    uint32_t crcOfZeros;   // the CRC of four zero bytes
    uint32_t inverse[32];  // [j]: the bits of four bytes whose CRC is crcOfZeros with bit j flipped
};
IsoHdlc isoHdlc;

uint32_t crcOf(uint32_t fourBytes) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(fourBytes), static_cast<uint8_t>(fourBytes >> 8),
                              static_cast<uint8_t>(fourBytes >> 16), static_cast<uint8_t>(fourBytes >> 24)};
    uint64_t crc = 0;
    lumcrc_compute(&isoHdlc.record, bytes, sizeof bytes, &crc);
    return static_cast<uint32_t>(crc);
}

// Gauss-Jordan elimination over GF(2): each input bit's effect on the CRC, reduced to single output bits.
bool invertFourByteCrc() {
    isoHdlc.crcOfZeros = crcOf(0);
    uint32_t effect[32], inputs[32];
    for (uint32_t i = 0; i < 32; ++i) {
        effect[i] = crcOf(uint32_t{1} << i) ^ isoHdlc.crcOfZeros;
        inputs[i] = uint32_t{1} << i;
    }
    for (uint32_t bit = 0; bit < 32; ++bit) {
        uint32_t pivot = bit;
        while (pivot < 32 && (effect[pivot] >> bit & 1) == 0) ++pivot;
        if (pivot == 32) return false;
        std::swap(effect[bit], effect[pivot]);
        std::swap(inputs[bit], inputs[pivot]);
        for (uint32_t k = 0; k < 32; ++k) {
            if (k != bit && (effect[k] >> bit & 1) != 0) {
                effect[k] ^= effect[bit];
                inputs[k] ^= inputs[bit];
            }
        }
    }
    std::copy(inputs, inputs + 32, isoHdlc.inverse);
    return true;
}

// The four bytes, as a little-endian word, whose CRC is value.
uint32_t prefixWithCrc(uint32_t value) {
    uint32_t prefix = 0;
    for (uint32_t flips = value ^ isoHdlc.crcOfZeros, j = 0; flips != 0; flips >>= 1, ++j) {
        if (flips & 1) prefix ^= isoHdlc.inverse[j];
    }
    return prefix;
}

PyObject* crc32Function(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* a[2];
    uint32_t value = 0;
    ByteView data;
    if (!parseArgs("crc32", args, nargs, kwnames, {"data", "value"}, 1, 2, a) ||
        (a[1] && !toUint32(a[1], "value", &value)) || !data.acquire(a[0])) {
        return nullptr;
    }
    uint64_t crc = 0;
    if (value == 0) {  // the empty message's CRC: nothing before to go on from
        withGilReleasedFrom(data.size(), [&] { lumcrc_compute(&isoHdlc.record, data.data(), data.size(), &crc); });
        return PyLong_FromUnsignedLongLong(crc);
    }
    const uint32_t prefix = prefixWithCrc(value);
    const uint8_t before[4] = {static_cast<uint8_t>(prefix), static_cast<uint8_t>(prefix >> 8),
                               static_cast<uint8_t>(prefix >> 16), static_cast<uint8_t>(prefix >> 24)};
    withGilReleasedFrom(data.size(), [&] {
        LumCrcState state;
        lumcrc_start(&isoHdlc.record, &state);
        lumcrc_update(&isoHdlc.record, &state, before, sizeof before);
        lumcrc_update(&isoHdlc.record, &state, data.data(), data.size());
        lumcrc_finish(&isoHdlc.record, &state, &crc);
    });
    return PyLong_FromUnsignedLongLong(crc);
}

PyMethodDef crc32Functions[] = {
    {"crc32", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(crc32Function)), METH_FASTCALL | METH_KEYWORDS,
     "crc32(data, value=0): zlib.crc32's CRC of data (CRC-32/ISO-HDLC), carried on from value, the CRC of the "
     "data before it: crc32(b, crc32(a)) == crc32(a + b)."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

bool addZlibCrc32(PyObject* module) {
    if (!checkCrcStatus(lumcrc_model_by_name("CRC-32/ISO-HDLC", &isoHdlc.record), "CRC-32/ISO-HDLC")) return false;
    if (!invertFourByteCrc()) {
        PyErr_SetString(PyExc_ImportError, "CRC-32/ISO-HDLC over four bytes is not invertible");
        return false;
    }
    return PyModule_AddFunctions(module, crc32Functions) == 0;
}

}  // namespace lumpy
