// lumee9._cpu: whether this processor and operating system run the library's
// AVX code. Its own extension, built without -mavx and linked to nothing of
// ours, so that the package asks before anything compiled for AVX is loaded.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>

#if defined(__x86_64__)
#include "feature_detection.h"
#endif

namespace {

#if defined(__x86_64__)
// The core's own rule on CPUID leaf 1's ECX and XCR0: carry-less multiply is
// allowed only with AVX and an operating system that saves the YMM state.
bool runsTheLibrary(uint32_t ecx, uint64_t xcr0) {
    return (lum::features::processorFeaturesOf({ecx, 0, 0, xcr0}) & lumFeatureClmul) != 0;
}

bool thisProcessorRunsTheLibrary() { return (lum::features::detectProcessorFeatures() & lumFeatureClmul) != 0; }
#else
// Other targets' builds need no more than the architecture they are built for.
bool runsTheLibrary(uint32_t, uint64_t) { return true; }
bool thisProcessorRunsTheLibrary() { return true; }
#endif

PyObject* processorRunsTheLibrary(PyObject*, PyObject*) { return PyBool_FromLong(thisProcessorRunsTheLibrary()); }

// The decision on given words, for the tests: runs_the_library(ecx, xcr0).
PyObject* wordsRunTheLibrary(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs != 2) {
        PyErr_SetString(PyExc_TypeError, "runs_the_library(ecx, xcr0)");
        return nullptr;
    }
    const unsigned long ecx = PyLong_AsUnsignedLong(args[0]);
    if (ecx == static_cast<unsigned long>(-1) && PyErr_Occurred()) return nullptr;
    const unsigned long long xcr0 = PyLong_AsUnsignedLongLong(args[1]);
    if (xcr0 == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return nullptr;
    return PyBool_FromLong(runsTheLibrary(static_cast<uint32_t>(ecx), xcr0));
}

PyMethodDef functions[] = {
    {"processor_runs_the_library", processorRunsTheLibrary, METH_NOARGS,
     "Whether this processor has AVX and PCLMULQDQ and the operating system saves the AVX state."},
    {"runs_the_library", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(wordsRunTheLibrary)),
     METH_FASTCALL, "runs_the_library(ecx, xcr0): the same decision on CPUID leaf 1's ECX and XCR0."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef moduleDef = {
    PyModuleDef_HEAD_INIT, "lumee9._cpu", "The processor check made before the library is loaded.", -1, functions,
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit__cpu() { return PyModule_Create(&moduleDef); }
