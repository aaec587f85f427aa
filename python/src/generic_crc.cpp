// The generic CRC, lumee9.crc(), and its optimised-polynomial table, lumee9.OptPoly.
#include <algorithm>
#include <bit>
#include <cstring>

#include "extension.h"

namespace lumpy {
namespace {

// Computes CRCs for a polynomial chosen at call time and holds the library's prepared table for
// one in a Python object. A table is filled by initOptPoly through the library or by fromBytes
// from a stored record, and both set made once the record is complete. crcFunction parses the
// arguments, picks the table and sends empty data to emptyCrc and all other data to genericCrc.
// The variable crc carries the initial value in and the result out along that whole path.
struct OptPolyObject {
    PyObject_HEAD
    LumCRCOptPoly record;
    bool made;  // the record is final: crc() reads it with the GIL released
};

// compareOptPoly and crcFunction need the type's address, while the type's initialiser needs
// compareOptPoly; declaring the type first breaks that circle.
extern PyTypeObject optPolyType;

int initOptPoly(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"poly", nullptr};
    PyObject* polyArg = nullptr;
    uint64_t poly = 0;
    auto* table = reinterpret_cast<OptPolyObject*>(self);
    // Python lets __init__ be called again on a finished object. Refusing it keeps the record
    // unchanged while another thread's crc() may be reading it.
    if (table->made) {
        PyErr_SetString(PyExc_TypeError, "an OptPoly is made once: make another for another polynomial");
        return -1;
    }
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:OptPoly", const_cast<char**>(names), &polyArg) ||
        !toUint64(polyArg, "poly", &poly)) {
        return -1;
    }
    // The table is built in a local record, so a polynomial that the library refuses leaves the
    // object untouched and still open to another __init__.
    LumCRCOptPoly record{};
    if (!checkStatus(lumsGenCRCOptPoly_8u(poly, &record), "lumsGenCRCOptPoly_8u")) return -1;
    table->record = record;
    table->made = true;
    return 0;
}

const LumCRCOptPoly& recordOf(PyObject* self) { return reinterpret_cast<OptPolyObject*>(self)->record; }

// Allocates through cls, so a subclass gets an instance of its own type. __init__ doesn't run on
// this path; setting made here is what stops a later __init__ from overwriting the restored
// record.
PyObject* fromBytes(PyObject* cls, PyObject* data) {
    ByteView view;
    if (!view.acquire(data)) return nullptr;
    if (view.size() != sizeof(LumCRCOptPoly)) {
        PyErr_Format(PyExc_ValueError, "an OptPoly record has %zu bytes, not %zu", sizeof(LumCRCOptPoly), view.size());
        return nullptr;
    }
    auto* table = reinterpret_cast<OptPolyObject*>(
        reinterpret_cast<PyTypeObject*>(cls)->tp_alloc(reinterpret_cast<PyTypeObject*>(cls), 0));
    if (table) {
        std::memcpy(&table->record, view.data(), sizeof(LumCRCOptPoly));
        table->made = true;
    }
    return reinterpret_cast<PyObject*>(table);
}

PyObject* toBytes(PyObject* self, PyObject*) {
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(&recordOf(self)), sizeof(LumCRCOptPoly));
}

// Pickled and copied as its 96 bytes.
PyObject* reduceOptPoly(PyObject* self, PyObject*) {
    // The result is (from_bytes, (bytes,)), which the unpickler calls. Looking the method up on
    // the object's own type binds it to a subclass where there is one. N hands both references to
    // the tuple, so neither is released here, and a null from toBytes makes Py_BuildValue fail
    // too.
    PyObject* restore = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(self)), "from_bytes");
    return restore ? Py_BuildValue("(N(N))", restore, toBytes(self, nullptr)) : nullptr;
}

PyObject* getPoly(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(recordOf(self).poly); }
PyObject* getMu(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(recordOf(self).mu); }
PyObject* getPowMod(PyObject* self, void*) {
    const LumCRCOptPoly& record = recordOf(self);
    PyObject* powers = PyTuple_New(sizeof(record.powMod) / sizeof(record.powMod[0]));
    // Testing powers in the condition skips the loop when the tuple could not be allocated, and
    // the null is then returned with its exception set. PyTuple_SET_ITEM takes over each new
    // integer.
    for (size_t i = 0; powers && i < sizeof(record.powMod) / sizeof(record.powMod[0]); ++i) {
        PyTuple_SET_ITEM(powers, i, PyLong_FromUnsignedLong(record.powMod[i]));
    }
    return powers;
}

PyObject* compareOptPoly(PyObject* self, PyObject* other, int op) {
    // For an ordering such as < Python then raises TypeError, and == with a foreign type falls
    // back to identity.
    if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, &optPolyType)) Py_RETURN_NOTIMPLEMENTED;
    const bool same = std::memcmp(&recordOf(self), &recordOf(other), sizeof(LumCRCOptPoly)) == 0;
    // For != the right-hand side is false, so equal records give false == true for == reversed,
    // that is False, and differing ones give True.
    return PyBool_FromLong(same == (op == Py_EQ));
}

// PyUnicode_FromFormat has no 64-bit hexadecimal conversion.
PyObject* reprOptPoly(PyObject* self) {
    // The longest text is 10 characters up to 0x, 16 digits and the closing bracket, 28 bytes with
    // the nul, so it fits.
    char text[40];
    PyOS_snprintf(text, sizeof(text), "OptPoly(0x%llx)", static_cast<unsigned long long>(recordOf(self).poly));
    return PyUnicode_FromString(text);
}

PyMethodDef optPolyMethods[] = {
    {"from_bytes", fromBytes, METH_O | METH_CLASS, "from_bytes(data): a table from the 96 bytes that bytes() gave."},
    {"__bytes__", toBytes, METH_NOARGS, "The 96-byte LumCRCOptPoly record."},
    {"__reduce__", reduceOptPoly, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef optPolyGetSets[] = {
    {"poly", getPoly, nullptr, "the polynomial the table was made for", nullptr},
    {"mu", getMu, nullptr, "the Barrett constant", nullptr},
    {"pow_mod", getPowMod, nullptr, "the nineteen powers of x modulo the aligned polynomial", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject optPolyType = [] {
    PyTypeObject type = staticType("lumee9.OptPoly", sizeof(OptPolyObject),
                                   "OptPoly(poly): the table lumsCRC_8u needs for a polynomial that is not built in. Make it once per "
                  "polynomial; bytes(table) and OptPoly.from_bytes() store and restore it.");
    // The generic allocation zeroes the object, so made starts out false, which initOptPoly relies
    // on.
    type.tp_new = PyType_GenericNew;
    type.tp_init = initOptPoly;
    type.tp_richcompare = compareOptPoly;
    type.tp_repr = reprOptPoly;
    type.tp_methods = optPolyMethods;
    type.tp_getset = optPolyGetSets;
    return type;
}();

// The CRC of size bytes from init, in pieces the library takes; the worst status of them.
LumStatus genericCrc(const uint8_t* data, size_t size, uint64_t poly, const LumCRCOptPoly* table, uint32_t* crc) {
    LumStatus worst = lumStatusOk;
    for (size_t done = 0; done < size;) {
        // Capping the piece at kLongestCall keeps the length within the library's int32_t. Each
        // call starts from the CRC that the previous one left; with no final XOR in between, the
        // pieces give the same value as one pass.
        const auto piece = static_cast<int32_t>(std::min(size - done, kLongestCall));
        const LumStatus status = lumsCRC_8u(data + done, piece, poly, table, *crc, crc);
        if (status < 0) return status;
        // A negative status is an error and ends the loop, while a positive one is a warning that
        // comes with a valid CRC. Keeping the largest stops a later lumStatusOk from hiding a
        // warning of an earlier piece.
        worst = std::max(worst, status);
        done += static_cast<size_t>(piece);
    }
    return worst;
}

// The empty message's CRC is init within the width; a one-byte call checks the polynomial and the table.
LumStatus emptyCrc(uint64_t poly, const LumCRCOptPoly* table, uint32_t* crc) {
    // The loop in genericCrc never runs for size 0, so a bad polynomial would go unnoticed there.
    // The probe's CRC goes to ignored, which leaves the initial value in *crc intact.
    const uint8_t zero = 0;
    uint32_t ignored = 0;
    const LumStatus status = lumsCRC_8u(&zero, 1, poly, table, *crc, &ignored);
    // For 0x11021 bit_width is 17, so the mask is 0xFFFF and an init of 0x12345 becomes 0x2345.
    // The shift is done in 64 bits because a 32-bit CRC shifts by 32.
    if (status >= 0) *crc &= static_cast<uint32_t>((uint64_t{1} << (std::bit_width(poly) - 1)) - 1);
    return status;
}

PyObject* crcFunction(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* a[4];
    uint64_t poly = 0;
    uint32_t crc = 0;
    ByteView data;
    if (!parseArgs("crc", args, nargs, kwnames, {"data", "poly", "init", "opt_poly"}, 2, 4, a) ||
        !toUint64(a[1], "poly", &poly) || (a[2] && !toUint32(a[2], "init", &crc))) {
        return nullptr;
    }
    const LumCRCOptPoly* table = nullptr;
    // None means the same as leaving opt_poly out: table stays null.
    if (a[3] && a[3] != Py_None) {
        if (!PyObject_TypeCheck(a[3], &optPolyType)) {
            PyErr_SetString(PyExc_TypeError, "opt_poly must be an OptPoly or None");
            return nullptr;
        }
        // This points into the OptPoly itself, without a copy. The caller's arguments keep that
        // object alive for the whole call, also while the GIL is released.
        table = &recordOf(a[3]);
    }
    if (!data.acquire(a[0])) return nullptr;
    LumStatus status = lumStatusOk;
    if (data.size() == 0) {
        status = emptyCrc(poly, table, &crc);
    } else {
        withGilReleasedFrom(data.size(), [&] { status = genericCrc(data.data(), data.size(), poly, table, &crc); });
    }
    if (!checkStatus(status, "lumsCRC_8u")) return nullptr;
    return PyLong_FromUnsignedLong(crc);
}

PyMethodDef genericFunctions[] = {
    {"crc", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(crcFunction)), METH_FASTCALL | METH_KEYWORDS,
     "crc(data, poly, init=0, opt_poly=None): the MSB-first CRC of data for poly (width 8, 16, 24 or 32, top term "
     "included), started at init, without a final XOR. Seven polynomials are built in; any other needs opt_poly, an "
     "OptPoly for it, or the CRC is computed slowly and a NoTableWarning is issued."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The chain stops at the first step that fails and leaves its exception set. The type has to be
// ready before it is published; PyModule_AddObjectRef takes a reference of its own.
bool addGenericCrc(PyObject* module) {
    return PyType_Ready(&optPolyType) == 0 &&
           PyModule_AddObjectRef(module, "OptPoly", reinterpret_cast<PyObject*>(&optPolyType)) == 0 &&
           PyModule_AddIntConstant(module, "OPT_POLY_SIZE", sizeof(LumCRCOptPoly)) == 0 &&
           PyModule_AddFunctions(module, genericFunctions) == 0;
}

}  // namespace lumpy
