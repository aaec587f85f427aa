// lumee9._ext: the library's CRCs for Python, called directly from C.
#include "extension.h"

namespace lumpy {
namespace {

// Creates the extension module and has each add function register its types and callables in it.
// The functions defined here report the library's version and change gilReleaseBytes, the
// threshold that calls share.
PyObject* versionFunction(PyObject*, PyObject*) {
    const LumLibraryVersion* v = lumeGetLibVersion();
    // The target code is a fixed array that may be full without a closing nul, so its length is
    // bounded by strnlen and passed along with it.
    return Py_BuildValue("(iiiIs#sss)", v->versionMajor, v->versionMinor, v->versionPatch, v->revision, v->targetCode,
                         static_cast<Py_ssize_t>(strnlen(v->targetCode, sizeof(v->targetCode))), v->libraryName,
                         v->versionText, v->buildDateText);
}

// The benchmark moves the size from which the GIL is released to measure what releasing costs.
PyObject* setGilReleaseBytes(PyObject*, PyObject* size) {
    const size_t bytes = PyLong_AsSize_t(size);
    // The value -1 cast to size_t is also the largest valid size, so only PyErr_Occurred tells a
    // failed conversion from it.
    if (bytes == static_cast<size_t>(-1) && PyErr_Occurred()) return nullptr;
    const size_t old = gilReleaseBytes;
    gilReleaseBytes = bytes;
    return PyLong_FromSize_t(old);
}

PyMethodDef moduleFunctions[] = {
    {"version", versionFunction, METH_NOARGS,
     "The library's version record: (major, minor, patch, revision, target code, name, version text, build date)."},
    {"_set_gil_release_bytes", setGilReleaseBytes, METH_O,
     "_set_gil_release_bytes(size): the size from which calls release the GIL; returns the previous one."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef moduleDef = {
    PyModuleDef_HEAD_INIT, "lumee9._ext", "The library's CRCs, called directly.", -1, moduleFunctions,
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace
}  // namespace lumpy

PyMODINIT_FUNC PyInit__ext() {
    PyObject* module = PyModule_Create(&lumpy::moduleDef);
    if (!module) return nullptr;
    // Any failing step drops the half-built module and leaves its exception for the import.
    // GIL_RELEASE_BYTES records the threshold at import; _set_gil_release_bytes doesn't update it.
    if (!lumpy::loadErrorTypes() || !lumpy::addFixedCrcs(module) || !lumpy::addGenericCrc(module) ||
        !lumpy::addCrcObjects(module) || !lumpy::addZlibCrc32(module) ||
        PyModule_AddIntConstant(module, "GIL_RELEASE_BYTES", static_cast<long>(lumpy::gilReleaseBytes)) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
