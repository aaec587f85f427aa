// attach() and check() for Python: numpy arrays, lists and tuples of 0/1 as
// rows, the row loop run with the GIL released for large batches.
#include <cstring>
#include <memory>

#include "bit_arrays.h"

namespace lumpy {
namespace {

// lumee9._bit_rows.from_sequence(sequence): a list or tuple of 0/1 as a uint8 or bool array.
PyObject* bitsFromSequence(PyObject* sequence) {
    PyObject* rows = PyImport_ImportModule("lumee9._bit_rows");
    PyObject* array = rows ? PyObject_CallMethod(rows, "from_sequence", "(O)", sequence) : nullptr;
    Py_XDECREF(rows);
    return array;
}

// A C-contiguous uint8 or bool array of at least one dimension, seen as rows of its last dimension.
struct BitArray {
    PyObject* array = nullptr;  // the contiguous array (a new reference)
    Py_buffer view{};
    size_t rows = 0, bits = 0;

    BitArray() = default;
    BitArray(const BitArray&) = delete;
    BitArray& operator=(const BitArray&) = delete;
    ~BitArray() {
        if (view.obj) PyBuffer_Release(&view);
        Py_XDECREF(array);
    }

    bool acquire(PyObject* numpy, PyObject* source, const char* function) {
        // A strided view is copied once; numpy.ascontiguousarray alone would make a 0-d array a row.
        // Lists and tuples hold Python ints, which become bytes only when each is 0 or 1.
        array = PyList_Check(source) || PyTuple_Check(source) ? bitsFromSequence(source)
                                                              : PyObject_CallMethod(numpy, "asarray", "(O)", source);
        if (!array) return false;
        if (PyObject_GetBuffer(array, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
            PyErr_Clear();
            Py_SETREF(array, PyObject_CallMethod(numpy, "ascontiguousarray", "O", array));
            if (!array || PyObject_GetBuffer(array, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) return false;
        }
        const bool byteItems = view.itemsize == 1 && view.format &&
                               (std::strcmp(view.format, "B") == 0 || std::strcmp(view.format, "?") == 0);
        if (!byteItems || view.ndim < 1) {
            PyObject* dtype = PyObject_GetAttrString(array, "dtype");
            PyErr_Format(PyExc_TypeError,
                         "%s() takes an array of 0/1 of dtype uint8 or bool with at least one "
                         "dimension, not %d dimensions of %R",
                         function, view.ndim, dtype);
            Py_XDECREF(dtype);
            return false;
        }
        bits = static_cast<size_t>(view.shape[view.ndim - 1]);
        rows = 1;
        for (int d = 0; d + 1 < view.ndim; ++d) rows *= static_cast<size_t>(view.shape[d]);
        return true;
    }

    // The leading dimensions, followed by last when it is not negative.
    PyObject* shapeWith(Py_ssize_t last) const {
        PyObject* shape = PyTuple_New(view.ndim - 1 + (last >= 0));
        for (int d = 0; shape && d + 1 < view.ndim; ++d) PyTuple_SET_ITEM(shape, d, PyLong_FromSsize_t(view.shape[d]));
        if (shape && last >= 0) PyTuple_SET_ITEM(shape, view.ndim - 1, PyLong_FromSsize_t(last));
        return shape;
    }
};

// A new array numpy.empty(shape, dtype), its buffer in out.
PyObject* emptyArray(PyObject* numpy, PyObject* shape, PyObject* dtype, Py_buffer* out) {
    if (!shape) return nullptr;
    PyObject* array = PyObject_CallMethod(numpy, "empty", "OO", shape, dtype);
    Py_DECREF(shape);
    if (array && PyObject_GetBuffer(array, out, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) != 0) Py_CLEAR(array);
    return array;
}

using RowLoop = bool (*)(const RowCrc&, const uint8_t*, size_t, size_t, uint8_t*, uint8_t*);

// The rows go through the loop with the GIL released when they are large enough, into out.
PyObject* runRows(const RowCrc& crc, const BitArray& in, RowLoop loop, PyObject* out, Py_buffer& outView) {
    std::unique_ptr<uint8_t, void (*)(void*)> scratch(static_cast<uint8_t*>(PyMem_RawMalloc(packedSize(in.bits) + 1)),
                                                      PyMem_RawFree);
    bool onlyBits = true;
    if (scratch) {
        withGilReleasedFrom(in.rows * in.bits, [&] {
            onlyBits = loop(crc, static_cast<const uint8_t*>(in.view.buf), in.rows, in.bits,
                            static_cast<uint8_t*>(outView.buf), scratch.get());
        });
    }
    PyBuffer_Release(&outView);
    if (!scratch) {
        Py_DECREF(out);
        return PyErr_NoMemory();
    }
    if (!onlyBits) {
        Py_DECREF(out);
        PyErr_SetString(PyExc_ValueError, "bits must be 0 or 1");
        return nullptr;
    }
    return out;
}

// A bit-array method's result, made empty for the loop to fill, its buffer in view; null with an exception.
using MakeOutput = PyObject* (*)(const RowCrc&, const BitArray&, PyObject* numpy, Py_buffer* view);

PyObject* rowsCall(const RowCrc& crc, PyObject* bits, const char* function, RowLoop loop, MakeOutput makeOutput) {
    PyObject* numpy = PyImport_ImportModule("numpy");
    if (!numpy) return nullptr;
    BitArray in;
    Py_buffer outView{};
    PyObject* out = in.acquire(numpy, bits, function) ? makeOutput(crc, in, numpy, &outView) : nullptr;
    Py_DECREF(numpy);
    return out ? runRows(crc, in, loop, out, outView) : nullptr;
}

// attach(): rows of A + L bits of the input's dtype.
PyObject* attachedRows(const RowCrc& crc, const BitArray& in, PyObject* numpy, Py_buffer* view) {
    PyObject* dtype = PyObject_GetAttrString(in.array, "dtype");
    PyObject* out =
        dtype ? emptyArray(numpy, in.shapeWith(static_cast<Py_ssize_t>(in.bits + crc.width)), dtype, view) : nullptr;
    Py_XDECREF(dtype);
    return out;
}

// check(): one bool per row, for rows that hold at least the parity bits: attach() gives an empty row those alone.
PyObject* rowVerdicts(const RowCrc& crc, const BitArray& in, PyObject* numpy, Py_buffer* view) {
    if (in.bits < crc.width) {
        PyErr_Format(PyExc_ValueError, "check() needs rows of at least the %u parity bits, not of %zu bits", crc.width,
                     in.bits);
        return nullptr;
    }
    PyObject* dtype = PyObject_GetAttrString(numpy, "bool_");
    PyObject* out = dtype ? emptyArray(numpy, in.shapeWith(-1), dtype, view) : nullptr;
    Py_XDECREF(dtype);
    return out;
}

}  // namespace

PyObject* attachBitArray(const RowCrc& crc, PyObject* bits) {
    return rowsCall(crc, bits, "attach", attachRows, attachedRows);
}
PyObject* checkBitArray(const RowCrc& crc, PyObject* bits) {
    return rowsCall(crc, bits, "check", checkRows, rowVerdicts);
}

}  // namespace lumpy
