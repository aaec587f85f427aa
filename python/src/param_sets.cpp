// lumee9._ext.ParamSet: liblumcrc's record of one model, filled once, and the
// catalogue as data.
#include "param_sets.h"

namespace lumpy {

bool isCrcClass(PyObject* object);  // crc_objects.cpp

namespace {

// Every branch returns a string literal, so callers never free the text. The default also takes in
// any status without a case here.
const char* statusText(LumCrcStatus status) {
    switch (status) {
        case lumcrcStatusBadWidth:
            return "the width is not 1 to 64";
        case lumcrcStatusBadParameter:
            return "a value has bits at or above the width";
        case lumcrcStatusUnknownName:
            return "no catalogue model has this name";
        case lumcrcStatusBadIndex:
            return "no catalogue entry has this index";
        case lumcrcStatusBadLength:
            return "the codeword is shorter than its CRC";
        case lumcrcStatusBadBitOrder:
            return "the model is reflected: bit runs take MSB-first models";
        default:
            return "liblumcrc refused the call";
    }
}

// The Model's name, which must be a str; a new reference, or null with TypeError.
PyObject* nameAttribute(PyObject* model) {
    PyObject* name = PyObject_GetAttrString(model, "name");
    if (name && !PyUnicode_Check(name)) {
        PyErr_Format(PyExc_TypeError, "a model's name is a str, not %s", Py_TYPE(name)->tp_name);
        Py_CLEAR(name);
    }
    return name;
}

// Filled now, so that bad parameters are refused where the model is made.
int initParamSet(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"model", "width", "poly", "init", "refin", "refout", "xorout", nullptr};
    auto* set = reinterpret_cast<ParamSetObject*>(self);
    PyObject *model, *widthArg, *polyArg, *initArg, *xoroutArg;
    int refin = 0, refout = 0;
    uint32_t width = 0;
    uint64_t poly = 0, init = 0, xorout = 0;
    // A set from from_catalogue has its model but may have no record yet, so testing the record
    // alone would let __init__ run over it.
    if (set->record || set->model) {  // classes read their record from here with the GIL released
        PyErr_SetString(PyExc_TypeError, "a ParamSet is made once");
        return -1;
    }
    // The parsed objects are borrowed, so a failure here has nothing to release. A width of 2^32
    // stops here with OverflowError; whether a width that fits in 32 bits is acceptable is left to
    // liblumcrc below.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OOOOppO:ParamSet", const_cast<char**>(names), &model, &widthArg,
                                     &polyArg, &initArg, &refin, &refout, &xoroutArg) ||
        !toUint32(widthArg, "width", &width) || !toUint64(polyArg, "poly", &poly) ||
        !toUint64(initArg, "init", &init) || !toUint64(xoroutArg, "xorout", &xorout)) {
        return -1;
    }
    // Fetched before the library is asked, because a refusal is reported under this name. From
    // here on each failing exit must drop the reference.
    PyObject* name = nameAttribute(model);
    if (!name) return -1;
    // Filled on the stack first, so that refused parameters leave the set untouched and __init__
    // can be called again.
    LumCrcModel record;
    const LumCrcStatus status = lumcrc_model_by_parameters(width, poly, init, refin, refout, xorout, &record);
    if (status != lumcrcStatusOk) {
        // %U takes the str object itself, so the name needs no UTF-8 encoding, which could fail.
        PyErr_Format(PyExc_ValueError, "%U: %s", name, statusText(status));
        Py_DECREF(name);
        return -1;
    }
    set->record = static_cast<LumCrcModel*>(PyMem_Malloc(sizeof(LumCrcModel)));
    if (!set->record) {
        Py_DECREF(name);
        PyErr_NoMemory();
        return -1;
    }
    *set->record = record;
    set->model = Py_NewRef(model);
    // The reference from nameAttribute moves into the set, so it is not counted again, unlike the
    // borrowed model above.
    set->name = name;
    return 0;
}

// ParamSet.from_catalogue(index, model): the catalogue's model, its record filled on first use.
PyObject* fromCatalogue(PyObject* cls, PyObject* const* args, Py_ssize_t nargs) {
    LumCrcCatalogueEntry entry;
    // args[0] is read only when the count is right. A bad index leaves its exception pending until
    // the test below.
    const size_t index = nargs == 2 ? PyLong_AsSize_t(args[0]) : 0;
    if (nargs != 2) {
        PyErr_SetString(PyExc_TypeError, "from_catalogue(index, model)");
        return nullptr;
    }
    // The pending exception is tested first, so a failed conversion neither reaches the catalogue
    // nor has its error replaced by a ValueError.
    if (PyErr_Occurred() || !checkCrcStatus(lumcrc_catalogue_entry(index, &entry), "from_catalogue")) return nullptr;
    PyObject* name = nameAttribute(args[1]);
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    // tp_alloc zeroes the object and __init__ is not run, so record and cls start null. Without a
    // name nothing is allocated, and the one test below covers both failures.
    auto* set = name ? reinterpret_cast<ParamSetObject*>(type->tp_alloc(type, 0)) : nullptr;
    if (!set) {
        Py_XDECREF(name);
        return nullptr;
    }
    // Only the pointer is kept: entry goes when this returns, the library's string stays. recordOf
    // looks the model up by it later.
    set->catalogueName = entry.name;
    set->model = Py_NewRef(args[1]);
    set->name = name;
    return reinterpret_cast<PyObject*>(set);
}

// Any field may still be null, as after __new__ alone, and each release here accepts that.
// catalogueName belongs to liblumcrc and is not freed.
void deallocParamSet(PyObject* self) {
    auto* set = reinterpret_cast<ParamSetObject*>(self);
    PyMem_Free(set->record);
    Py_XDECREF(set->model);
    Py_XDECREF(set->name);
    Py_XDECREF(set->cls);
    Py_TYPE(self)->tp_free(self);
}

PyObject* getModel(PyObject* self, void*) {
    PyObject* model = reinterpret_cast<ParamSetObject*>(self)->model;
    return Py_NewRef(model ? model : Py_None);
}

PyObject* getClass(PyObject* self, void*) {
    PyObject* cls = reinterpret_cast<ParamSetObject*>(self)->cls;
    return Py_NewRef(cls ? cls : Py_None);
}

// The class is what lumee9.new() makes objects of without asking Python: a Crc subclass, set once.
int setClass(PyObject* self, PyObject* value, void*) {
    auto* set = reinterpret_cast<ParamSetObject*>(self);
    // A null value is Python's del, refused like a second assignment, so a class once set stays
    // until the set is deallocated.
    if (set->cls || !value || !isCrcClass(value)) {
        PyErr_SetString(PyExc_TypeError, "a ParamSet's class is a Crc subclass, set once");
        return -1;
    }
    set->cls = Py_NewRef(value);
    return 0;
}

PyMethodDef paramSetMethods[] = {
    {"from_catalogue", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(fromCatalogue)),
     METH_FASTCALL | METH_CLASS, "from_catalogue(index, model): the catalogue's model of this index."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef paramSetGetSets[] = {
    {"model", getModel, nullptr, "the package's Model", nullptr},
    {"cls", getClass, setClass, "the model's Crc class, or None before it is made", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Py_BuildValue's O takes its own reference to each value, so the five made here are released
// whether or not the row was built. If one could not be made, the row stays null and the exception
// stands.
PyObject* entryTuple(const LumCrcCatalogueEntry& entry) {
    PyObject* values[] = {valueInt(entry.poly), valueInt(entry.init), valueInt(entry.xorout), valueInt(entry.check),
                          valueInt(entry.residue)};
    PyObject* row = nullptr;
    if (values[0] && values[1] && values[2] && values[3] && values[4]) {
        row = Py_BuildValue("(ssIOOOOOOO)", entry.name, entry.aliases, entry.width, values[0], values[1],
                            entry.refin ? Py_True : Py_False, entry.refout ? Py_True : Py_False, values[2], values[3],
                            values[4]);
    }
    for (PyObject* value : values) Py_XDECREF(value);
    return row;
}

PyObject* catalogueFunction(PyObject*, PyObject*) {
    const size_t size = lumcrc_catalogue_size();
    PyObject* rows = PyTuple_New(static_cast<Py_ssize_t>(size));
    // Testing rows ends the loop both when the tuple could not be made and after a row fails, with
    // null returned and the exception set.
    for (size_t i = 0; rows && i < size; ++i) {
        LumCrcCatalogueEntry entry;
        PyObject* row = checkCrcStatus(lumcrc_catalogue_entry(i, &entry), "catalogue") ? entryTuple(entry) : nullptr;
        if (!row) {
            Py_CLEAR(rows);
        } else {
            // The tuple takes over the row's reference, so there is no decref.
            PyTuple_SET_ITEM(rows, static_cast<Py_ssize_t>(i), row);
        }
    }
    return rows;
}

PyMethodDef catalogueFunctions[] = {
    {"catalogue", catalogueFunction, METH_NOARGS,
     "liblumcrc's catalogue as (name, aliases, width, poly, init, refin, refout, xorout, check, residue): aliases "
     "comma-separated, poly without its top term."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The default flags leave out Py_TPFLAGS_BASETYPE, so Python cannot subclass ParamSet and
// isParamSet's exact type test is enough. PyType_GenericNew leaves all fields null until __init__,
// which is why the getters and recordOf test for null.
PyTypeObject paramSetType = [] {
    PyTypeObject type = staticType("lumee9._ext.ParamSet", sizeof(ParamSetObject),
                                   "ParamSet(model, width, poly, init, refin, refout, xorout): a model's liblumcrc "
                                   "record (poly without its top term) and its class.");
    type.tp_new = PyType_GenericNew;
    type.tp_init = initParamSet;
    type.tp_dealloc = deallocParamSet;
    type.tp_methods = paramSetMethods;
    type.tp_getset = paramSetGetSets;
    return type;
}();

// Computes high * 2^64 + low with Python's own integers: high 1 and low 5 give
// 18446744073709551621. Returns a new reference, or null with the exception set.
PyObject* valueInt(const LumCrcValue& value) {
    PyObject* low = PyLong_FromUnsignedLongLong(value.low);
    // Also the way out when low could not be made, since it is then null.
    if (value.high == 0 || !low) return low;
    PyObject* high = PyLong_FromUnsignedLongLong(value.high);
    PyObject* shift = PyLong_FromLong(64);
    PyObject* shifted = high && shift ? PyNumber_Lshift(high, shift) : nullptr;
    PyObject* sum = shifted ? PyNumber_Or(shifted, low) : nullptr;
    Py_XDECREF(low);
    Py_XDECREF(high);
    Py_XDECREF(shift);
    Py_XDECREF(shifted);
    return sum;
}

// The pointer stays valid as long as the set lives, as only deallocParamSet frees the record. With
// neither a record nor a catalogue name, __init__ never succeeded.
const LumCrcModel* recordOf(ParamSetObject* set) {
    if (set->record) return set->record;
    if (!set->catalogueName) {
        PyErr_SetString(PyExc_TypeError, "the ParamSet was never made");
        return nullptr;
    }
    auto* record = static_cast<LumCrcModel*>(PyMem_Malloc(sizeof(LumCrcModel)));
    if (!record) {
        PyErr_NoMemory();
        return nullptr;
    }
    if (!checkCrcStatus(lumcrc_model_by_name(set->catalogueName, record), set->catalogueName)) {
        PyMem_Free(record);
        return nullptr;
    }
    // Stored only once filled, so a failed lookup leaves null and the next call tries again.
    set->record = record;
    return record;
}

// PyUnicode_AsUTF8 caches its text inside the str, so the result lasts while the set holds its
// name; callers must not free it.
const char* nameOf(ParamSetObject* set) {
    const char* text = set->name ? PyUnicode_AsUTF8(set->name) : nullptr;
    if (!text) PyErr_Clear();  // a name Python cannot encode: the messages say less
    return text ? text : "the model";
}

bool checkCrcStatus(LumCrcStatus status, const char* what) {
    if (status == lumcrcStatusOk) return true;
    PyErr_Format(PyExc_ValueError, "%s: %s", what, statusText(status));
    return false;
}

// The type must be ready before the module offers it. The chain stops at the first failure,
// leaving that call's exception set.
bool addParamSets(PyObject* module) {
    return PyType_Ready(&paramSetType) == 0 &&
           PyModule_AddObjectRef(module, "ParamSet", reinterpret_cast<PyObject*>(&paramSetType)) == 0 &&
           PyModule_AddFunctions(module, catalogueFunctions) == 0;
}

}  // namespace lumpy
