// A CRC model as the package keeps it: lumee9._ext.ParamSet, one per parameter
// set, holding liblumcrc's record, filled once on first use, and the model's class.
#pragma once

#include "lumcrc.h"
#include "py_support.h"

namespace lumpy {

struct ParamSetObject {
    PyObject_HEAD
    LumCrcModel* record;        // null until first use; never changes after
    const char* catalogueName;  // liblumcrc's name to fill it from (static there), or null: filled from parameters
    PyObject* model;            // the package's Model
    PyObject* name;             // its name, a str, for messages
    PyObject* cls;              // the model's Crc class, set once by the package; null until then
};

extern PyTypeObject paramSetType;

inline bool isParamSet(PyObject* object) { return Py_IS_TYPE(object, &paramSetType); }

// The set's record, filled on first use (the GIL held); null with MemoryError.
const LumCrcModel* recordOf(ParamSetObject* set);

// The model's name as UTF-8, held by the set.
const char* nameOf(ParamSetObject* set);

// A {low, high} value of liblumcrc as a Python int.
PyObject* valueInt(const LumCrcValue& value);

// False with ValueError "what: why" for a failed liblumcrc status; true for lumcrcStatusOk.
bool checkCrcStatus(LumCrcStatus status, const char* what);

// lumee9._ext.ParamSet and the catalogue as data.
bool addParamSets(PyObject* module);

}  // namespace lumpy
