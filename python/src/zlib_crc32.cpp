// lumee9.crc32(): zlib.crc32's CRC (CRC-32/ISO-HDLC), carried on from a
// previous value as zlib's is, through the catalogue's model.
#include <new>

#include "crc_models.h"
#include "extension.h"

namespace lumpy {
namespace {

using lumcrcmodels::CrcModel;
using lumcrcmodels::ModelCrc;

// The catalogue's model without its names, so that the register each call
// copies copies no strings, and that register, made once: its table takes microseconds.
struct IsoHdlc {
    CrcModel model;
    ModelCrc start;
};
const IsoHdlc* isoHdlc = nullptr;

PyObject* crc32Function(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* a[2];
    uint32_t value = 0;
    ByteView data;
    if (!parseArgs("crc32", args, nargs, kwnames, {"data", "value"}, 1, 2, a) ||
        (a[1] && !toUint32(a[1], "value", &value)) || !data.acquire(a[0])) {
        return nullptr;
    }
    // A reflected CRC's value is its register reflected, then XORed with xorout: undone, it is where to go on.
    const CrcModel& model = isoHdlc->model;
    ModelCrc crc = isoHdlc->start;
    crc.setRegister(lumcrcmodels::reflectBits(value ^ model.xorout, model.width));
    withGilReleasedFrom(data.size(), [&] { crc.update(data.data(), data.size()); });
    return PyLong_FromUnsignedLong(crc.value());
}

PyMethodDef crc32Functions[] = {
    {"crc32", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(crc32Function)),
     METH_FASTCALL | METH_KEYWORDS,
     "crc32(data, value=0): zlib.crc32's CRC of data (CRC-32/ISO-HDLC), carried on from value, the CRC of the "
     "data before it: crc32(b, crc32(a)) == crc32(a + b)."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

bool addZlibCrc32(PyObject* module) {
    const CrcModel* found = lumcrcmodels::findModel("CRC-32/ISO-HDLC");
    if (!found) {
        PyErr_SetString(PyExc_ImportError, "the compiled catalogue has no CRC-32/ISO-HDLC");
        return false;
    }
    if (!isoHdlc) {
        CrcModel model = *found;
        model.name.clear();
        model.aliases.clear();
        isoHdlc = new (std::nothrow) IsoHdlc{model, ModelCrc(model)};
        if (!isoHdlc) {
            PyErr_NoMemory();
            return false;
        }
    }
    return PyModule_AddFunctions(module, crc32Functions) == 0;
}

}  // namespace lumpy
