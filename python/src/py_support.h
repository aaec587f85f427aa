// What every part of the extension shares: argument parsing for METH_FASTCALL,
// integers checked against their C types, byte views, the GIL and the library's errors.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "lumee9.h"

namespace lumpy {

// Takes the arguments of a METH_FASTCALL | METH_KEYWORDS function into out[],
// one slot per name (null when absent): at most `positional` of them by
// position, the first `required` of them always. Raises TypeError otherwise.
bool parseArgs(const char* function, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
               std::initializer_list<const char*> names, size_t required, size_t positional, PyObject** out);

// Integers for the library's parameters; OverflowError outside the C type, TypeError for non-integers.
bool toInt32(PyObject* value, const char* what, int32_t* out);
bool toUint32(PyObject* value, const char* what, uint32_t* out);
bool toUint64(PyObject* value, const char* what, uint64_t* out);

// The contiguous bytes of any buffer (bytes, bytearray, memoryview, array,
// mmap, numpy), held until the view goes; nothing is copied.
class ByteView {
public:
    ByteView() = default;
    ByteView(const ByteView&) = delete;
    ByteView& operator=(const ByteView&) = delete;
    ~ByteView();

    // False with TypeError (no buffer) or BufferError (not contiguous, or read-only when writable).
    bool acquire(PyObject* object, bool writable = false);
    const uint8_t* data() const { return data_; }
    uint8_t* writableData() const { return static_cast<uint8_t*>(view_.buf); }
    size_t size() const { return size_; }

private:
    Py_buffer view_{};
    bool held_ = false;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Inputs of at least this many bytes are computed with the GIL released.
extern size_t gilReleaseBytes;

template <class Work>
void withGilReleasedFrom(size_t size, Work work) {
    if (size < gilReleaseBytes) {
        work();
        return;
    }
    Py_BEGIN_ALLOW_THREADS work();
    Py_END_ALLOW_THREADS
}

// lumee9.LumError and lumee9.NoTableWarning, defined in Python; set when the module loads.
bool loadErrorTypes();
// Raises LumError for a negative status and issues NoTableWarning for +53; false when an exception is set.
bool checkStatus(LumStatus status, const char* function);

// A static type with its name and object size, everything else empty.
inline PyTypeObject staticType(const char* name, size_t basicSize, const char* doc) {
    PyTypeObject type{};
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
    type.tp_name = name;
    type.tp_basicsize = static_cast<Py_ssize_t>(basicSize);
    type.tp_doc = doc;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    return type;
}

// One library call takes at most this many bytes; longer buffers go in pieces.
constexpr size_t kLongestCall = INT32_MAX;

}  // namespace lumpy
