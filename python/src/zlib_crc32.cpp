// lumee9.crc32(): zlib.crc32's CRC (CRC-32/ISO-HDLC), carried on from a
// previous value as zlib's is, through liblumcrc's catalogue model.
#include "extension.h"
#include "lumcrc.h"
#include "param_sets.h"

namespace lumpy {
namespace {

// Filled once when the module loads: its table takes microseconds.
LumCrcModel isoHdlc;

PyObject* crc32Function(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* a[2];
    uint32_t value = 0;
    ByteView data;
    if (!parseArgs("crc32", args, nargs, kwnames, {"data", "value"}, 1, 2, a) ||
        (a[1] && !toUint32(a[1], "value", &value)) || !data.acquire(a[0])) {
        return nullptr;
    }
    uint64_t crc = 0;
    withGilReleasedFrom(data.size(), [&] {
        lumcrc_compute(&isoHdlc, data.data(), data.size(), &crc);
        // A value is the CRC of the bytes before: the two CRCs combine. Value 0 is the empty message's.
        if (value != 0) lumcrc_combine(&isoHdlc, value, crc, data.size(), &crc);
    });
    return PyLong_FromUnsignedLongLong(crc);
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
    return checkCrcStatus(lumcrc_model_by_name("CRC-32/ISO-HDLC", &isoHdlc), "CRC-32/ISO-HDLC") &&
           PyModule_AddFunctions(module, crc32Functions) == 0;
}

}  // namespace lumpy
