// Argument parsing, integer checks, byte views and the library's errors for the extension.
#include "py_support.h"

#include <cstring>

namespace lumpy {

// Releasing and taking back the GIL costs about 10 ns, 3 % of a 4 KiB call (python/bench/bench.py).
size_t gilReleaseBytes = 4096;

namespace {

// References that loadErrorTypes fills and that are kept from then on. checkStatus uses them
// without a null test, so they must be loaded before any CRC call.
PyObject* lumErrorType = nullptr;
PyObject* noTableWarningType = nullptr;

// The position in names is also the index into parseArgs' out array; -1 marks an unknown keyword.
Py_ssize_t slotOf(PyObject* keyword, std::initializer_list<const char*> names) {
    Py_ssize_t slot = 0;
    for (const char* name : names) {
        if (PyUnicode_CompareWithASCIIString(keyword, name) == 0) return slot;
        ++slot;
    }
    return -1;
}

// Always returns false, so that a caller can set the exception and fail in one statement. high is
// unsigned to hold UINT64_MAX, low signed to hold INT32_MIN.
bool outOfRange(PyObject* value, const char* what, long long low, unsigned long long high) {
    PyErr_Format(PyExc_OverflowError, "%s = %S is outside %lld..%llu", what, value, low, high);
    return false;
}

}  // namespace

// Fills out with borrowed references in the order of names, null for what was not given; out needs
// a slot for each name. For bits(b, 12, dst_bit_offset=3), nargs is 2 and out becomes b, 12, null,
// 3.
bool parseArgs(const char* function, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
               std::initializer_list<const char*> names, size_t required, size_t positional, PyObject** out) {
    std::fill(out, out + names.size(), nullptr);
    // Must come before the copy: it keeps the copy inside out as long as positional is not above
    // the number of names.
    if (static_cast<size_t>(nargs) > positional) {
        PyErr_Format(PyExc_TypeError, "%s() takes at most %zu positional arguments (%zd given)", function, positional,
                     nargs);
        return false;
    }
    std::copy(args, args + nargs, out);
    const Py_ssize_t keywords = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
        const Py_ssize_t slot = slotOf(keyword, names);
        if (slot < 0) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function, keyword);
            return false;
        }
        // The slot was filled by a positional argument, as when src is given both ways.
        if (out[slot]) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%U'", function, keyword);
            return false;
        }
        // In the fastcall convention the keyword values follow the positional ones in args, in the
        // order of kwnames.
        out[slot] = args[nargs + k];
    }
    // Checked last because a required argument may also come by keyword. The required ones are the
    // first names in the list.
    for (size_t slot = 0; slot < required; ++slot) {
        if (!out[slot]) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s'", function, names.begin()[slot]);
            return false;
        }
    }
    return true;
}

bool toInt32(PyObject* value, const char* what, int32_t* out) {
    int overflow = 0;
    // An int too large for long long sets overflow and returns -1 without an exception, so it gets
    // the same range message as one just outside int32.
    const long long v = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (v == -1 && PyErr_Occurred()) return false;
    if (overflow || v < INT32_MIN || v > INT32_MAX) return outOfRange(value, what, INT32_MIN, INT32_MAX);
    *out = static_cast<int32_t>(v);
    return true;
}

bool toUint64(PyObject* value, const char* what, uint64_t* out) {
    // Accepts whatever offers __index__, numpy integers included, and refuses floats.
    // PyLong_AsUnsignedLongLong needs a real int.
    PyObject* index = PyNumber_Index(value);
    if (!index) return false;
    const unsigned long long v = PyLong_AsUnsignedLongLong(index);
    Py_DECREF(index);
    if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        // A negative value or one above 64 bits raises OverflowError, which is replaced by one
        // that names the argument and its range. Other exceptions pass through.
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return false;
        PyErr_Clear();
        return outOfRange(value, what, 0, UINT64_MAX);
    }
    *out = v;
    return true;
}

bool toUint32(PyObject* value, const char* what, uint32_t* out) {
    uint64_t wide = 0;
    if (!toUint64(value, what, &wide)) {
        // toUint64 has reported the 64-bit range, so its message is replaced: for init=-1 the
        // caller reads 0..4294967295.
        if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
            PyErr_Clear();
            outOfRange(value, what, 0, UINT32_MAX);
        }
        return false;
    }
    if (wide > UINT32_MAX) return outOfRange(value, what, 0, UINT32_MAX);
    *out = static_cast<uint32_t>(wide);
    return true;
}

ByteView::~ByteView() {
    // On the bytes path view_ was never filled, and held_ keeps it from being released.
    if (held_) PyBuffer_Release(&view_);
}

bool ByteView::acquire(PyObject* object, bool writable) {
    // bytes are the common case: their memory is at hand without the buffer protocol.
    if (!writable && PyBytes_CheckExact(object)) {
        // No reference is taken here, so the caller must keep the bytes object alive as long as
        // the view is used.
        data_ = reinterpret_cast<const uint8_t*>(PyBytes_AS_STRING(object));
        size_ = static_cast<size_t>(PyBytes_GET_SIZE(object));
        return true;
    }
    // Both requests ask for plain contiguous memory, so a strided buffer fails here with an
    // exception.
    if (PyObject_GetBuffer(object, &view_, writable ? PyBUF_WRITABLE : PyBUF_SIMPLE) != 0) return false;
    held_ = true;
    data_ = static_cast<const uint8_t*>(view_.buf);
    size_ = static_cast<size_t>(view_.len);
    return true;
}

bool loadErrorTypes() {
    PyObject* status = PyImport_ImportModule("lumee9._status");
    if (!status) return false;
    lumErrorType = PyObject_GetAttrString(status, "LumError");
    noTableWarningType = PyObject_GetAttrString(status, "NoTableWarning");
    // The module can go, since the two types are held by references of their own.
    Py_DECREF(status);
    return lumErrorType && noTableWarningType;
}

bool checkStatus(LumStatus status, const char* function) {
    if (status < 0) {
        // Builds LumError(status, function). If that fails, its own exception stays set and the
        // result is still false.
        PyObject* error = PyObject_CallFunction(lumErrorType, "is", static_cast<int>(status), function);
        if (error) {
            PyErr_SetObject(lumErrorType, error);
            Py_DECREF(error);
        }
        return false;
    }
    // False here means that the warning filters turned the warning into an exception, so the
    // caller must drop its result. Any other status that is not negative counts as success.
    if (status == lumStatusNoTableWarning) {
        char message[160];
        PyOS_snprintf(message, sizeof(message), "%s: lumStatusNoTableWarning (%d), no table passed", function,
                      static_cast<int>(status));
        // Stack level 1: the caller's line, since the functions called from Python are these C ones.
        return PyErr_WarnEx(noTableWarningType, message, 1) == 0;
    }
    return true;
}

}  // namespace lumpy
