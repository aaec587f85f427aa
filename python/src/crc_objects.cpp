// The hashlib-style CRC objects: a ParamSet per parameter set holds the model and
// its table, and each Crc object a running register, both through lumcrcmodels.
#include <new>
#include <string>

#include "crc_models.h"
#include "extension.h"

namespace lumpy {
namespace {

using lumcrcmodels::CrcModel;
using lumcrcmodels::ModelCrc;

// A parameter set: its model, and the register a fresh object copies, whose table was made once.
struct ParamSet {
    CrcModel model;
    ModelCrc start;
};

// set is null from allocation until initParamSet succeeds, so code that is handed a ParamSet tests
// it before use.
struct ParamSetObject {
    PyObject_HEAD
    ParamSet* set;
};

// The object owns crc and lock and holds a counted reference to params. tp_alloc zero-fills it, so
// deallocCrc also copes with one that newCrc left half built.
struct CrcObject {
    PyObject_HEAD
    PyObject* params;  // the ParamSet, kept alive with the object
    ModelCrc* crc;
    PyThread_type_lock lock;  // made by the first update long enough to release the GIL
};

extern PyTypeObject paramSetType;
extern PyTypeObject crcType;
PyObject* paramsName = nullptr;  // "_params", interned once: looked up at every construction

// The cast has no check of its own: constructCrc has already verified the type of params and that
// its set is non-null, and a set, once made, stays until the ParamSet dies.
const CrcModel& modelOf(const CrcObject* self) {
    return reinterpret_cast<ParamSetObject*>(self->params)->set->model;
}

// --- ParamSet ---------------------------------------------------------------

int initParamSet(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The names stand in the order of the format's units: s for name, O for width, poly and init,
    // p for the two truth values, O for xorout. The integers arrive as objects and get their range
    // from the converters below.
    static const char* names[] = {"name", "width", "poly", "init", "refin", "refout", "xorout", nullptr};
    const char* name = nullptr;
    PyObject *widthArg, *polyArg, *initArg, *xoroutArg;
    int refin = 0, refout = 0;
    CrcModel model{};
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "sOOOppO:ParamSet", const_cast<char**>(names), &name, &widthArg,
                                     &polyArg, &initArg, &refin, &refout, &xoroutArg) ||
        !toUint32(widthArg, "width", &model.width) || !toUint64(polyArg, "poly", &model.poly) ||
        !toUint32(initArg, "init", &model.init) || !toUint32(xoroutArg, "xorout", &model.xorout)) {
        return -1;
    }
    model.name = name;
    model.refin = refin;
    model.refout = refout;
    // The parameters are judged before a ModelCrc is built from them, and a refusal leaves set as
    // it was.
    const std::string error = lumcrcmodels::modelError(model);
    if (!error.empty()) {
        PyErr_Format(PyExc_ValueError, "%s: %s", name, error.c_str());
        return -1;
    }
    auto* params = reinterpret_cast<ParamSetObject*>(self);
    // Replacing the set would also leave dangling every reference that modelOf has handed out.
    if (params->set) {  // objects of the class read their model from here
        PyErr_SetString(PyExc_TypeError, "a ParamSet is made once");
        return -1;
    }
    // The nothrow form gives null when this allocation fails, which becomes a MemoryError and the
    // -1 that tp_init must return.
    params->set = new (std::nothrow) ParamSet{model, ModelCrc(model)};
    if (!params->set) PyErr_NoMemory();
    return params->set ? 0 : -1;
}

void deallocParamSet(PyObject* self) {
    // set is null here if initialisation never ran or failed, and deleting null does nothing. Each
    // Crc holds a reference to its ParamSet, so none is left to read the model.
    delete reinterpret_cast<ParamSetObject*>(self)->set;
    Py_TYPE(self)->tp_free(self);
}

PyTypeObject paramSetType = [] {
    PyTypeObject type = staticType("lumee9._ext.ParamSet", sizeof(ParamSetObject),
                                   "ParamSet(name, width, poly, init, refin, refout, xorout): a CRC's parameters and table.");
    // PyType_GenericNew only allocates, so ParamSet.__new__ without __init__ yields an object
    // whose set is null; constructCrc tests for that.
    type.tp_new = PyType_GenericNew;
    type.tp_init = initParamSet;
    type.tp_dealloc = deallocParamSet;
    return type;
}();

// --- Crc --------------------------------------------------------------------

// Another thread may be inside a long update of the same object with the GIL released.
class Locked {
public:
    // Call with the GIL held. A null lock means that no long update has ever begun on this object,
    // and then the GIL alone keeps other threads out. The pointer is kept so that the destructor
    // releases exactly what was taken here.
    explicit Locked(CrcObject* self) : lock_(self->lock) {
        // The first try does not block. If it fails, the GIL is given up for the wait, because the
        // thread that has the lock may itself be waiting for the GIL at Py_END_ALLOW_THREADS;
        // blocking with the GIL held could then deadlock.
        if (lock_ && !PyThread_acquire_lock(lock_, 0)) {
            Py_BEGIN_ALLOW_THREADS PyThread_acquire_lock(lock_, 1);
            Py_END_ALLOW_THREADS
        }
    }
    ~Locked() {
        if (lock_) PyThread_release_lock(lock_);
    }

private:
    PyThread_type_lock lock_;
};

// Takes in the buffer and returns a new reference to None, or null with the register untouched.
// Short data is processed under the GIL, long data without it and under the object's lock instead.
PyObject* update(CrcObject* self, PyObject* data) {
    ByteView view;
    if (!view.acquire(data)) return nullptr;
    if (view.size() < gilReleaseBytes) {
        Locked locked(self);
        self->crc->update(view.data(), view.size());
        Py_RETURN_NONE;
    }
    // The lock is made while the GIL is still held, so two threads cannot each make one, and it
    // exists before any other thread can run during the update.
    if (!self->lock && !(self->lock = PyThread_allocate_lock())) return PyErr_NoMemory();
    // The GIL goes first and the lock is awaited afterwards, so other Python threads keep running
    // meanwhile. Up to Py_END_ALLOW_THREADS no Python object may be touched.
    Py_BEGIN_ALLOW_THREADS PyThread_acquire_lock(self->lock, 1);
    self->crc->update(view.data(), view.size());
    PyThread_release_lock(self->lock);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

// Makes an object of the given type, which may be a subclass, with its own copy of the register
// and no lock yet. Both construction and copy() come through here.
CrcObject* newCrc(PyTypeObject* type, PyObject* params, const ModelCrc& from) {
    auto* self = reinterpret_cast<CrcObject*>(type->tp_alloc(type, 0));
    if (!self) return nullptr;
    self->params = Py_NewRef(params);
    self->crc = new (std::nothrow) ModelCrc(from);
    if (!self->crc) {
        // This runs deallocCrc, which accepts the null crc and drops the reference to params taken
        // above.
        Py_DECREF(self);
        PyErr_NoMemory();
        return nullptr;
    }
    return self;
}

// Crc(data=b""), on a class made for one parameter set: its _params attribute.
PyObject* constructCrc(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"data", nullptr};
    PyObject* data = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O:Crc", const_cast<char**>(names), &data)) return nullptr;
    // The lookup on the type follows inheritance, so subclasses of a model class find the same
    // ParamSet. On Crc itself it fails, and the AttributeError is replaced by the TypeError below.
    PyObject* params = PyObject_GetAttr(reinterpret_cast<PyObject*>(type), paramsName);
    if (!params || !PyObject_TypeCheck(params, &paramSetType)) {
        Py_XDECREF(params);
        PyErr_SetString(PyExc_TypeError, "Crc is the base of the model classes: use lumee9.new(name) or "
                                         "lumee9.crc_class(model)");
        return nullptr;
    }
    auto* set = reinterpret_cast<ParamSetObject*>(params)->set;
    CrcObject* self = set ? newCrc(type, params, set->start) : nullptr;
    if (!set) PyErr_SetString(PyExc_TypeError, "the class's ParamSet was never initialised");
    // newCrc took its own reference, so the one from the attribute lookup can go. It must outlive
    // the use of set above.
    Py_DECREF(params);
    if (self && data) {
        PyObject* none = update(self, data);
        // When the first data is refused, the new object is dropped and null returned, with the
        // exception from update still pending.
        if (!none) Py_CLEAR(self);
        Py_XDECREF(none);
    }
    return reinterpret_cast<PyObject*>(self);
}

void deallocCrc(PyObject* object) {
    auto* self = reinterpret_cast<CrcObject*>(object);
    delete self->crc;
    // No method can be inside the lock now, since a caller holds a reference to the object during
    // the call.
    if (self->lock) PyThread_free_lock(self->lock);
    Py_XDECREF(self->params);
    // The subclasses are heap types of Python's; its dealloc releases the type after this one.
    Py_TYPE(object)->tp_free(object);
}

// Waits for a long update in progress, so the value is never taken from a half-updated register.
uint32_t valueOf(CrcObject* self) {
    Locked locked(self);
    return self->crc->value();
}

PyObject* digest(CrcObject* self, PyObject*) {
    const uint32_t width = modelOf(self).width;
    const uint32_t value = valueOf(self);
    char bytes[4];
    // For width 24 the shifts are 16, 8 and 0, so 0xCDE703 gives the bytes CD E7 03.
    for (uint32_t i = 0; i < width / 8; ++i) bytes[i] = static_cast<char>(value >> (width - 8 - 8 * i));
    return PyBytes_FromStringAndSize(bytes, width / 8);
}

// The CRC as width / 4 hexadecimal digits.
void hexValue(const CrcModel& model, uint32_t value, char (&text)[9]) {
    // Leading zeros are kept: at width 24 the value 0x1a prints as 00001a. Eight digits and the
    // terminator fill the nine characters at width 32.
    PyOS_snprintf(text, sizeof(text), "%0*x", static_cast<int>(model.width / 4), value);
}

PyObject* hexdigest(CrcObject* self, PyObject*) {
    char text[9];
    hexValue(modelOf(self), valueOf(self), text);
    return PyUnicode_FromString(text);
}

// The lock is held while the register is copied. The copy keeps the subclass and shares params,
// which is never changed after its creation.
PyObject* copy(CrcObject* self, PyObject*) {
    Locked locked(self);
    return reinterpret_cast<PyObject*>(newCrc(Py_TYPE(self), self->params, *self->crc));
}

// The argument is the memo dictionary, which is not needed: nothing the copy shares can change.
PyObject* deepcopy(CrcObject* self, PyObject*) { return copy(self, nullptr); }

// Pickling would rebuild a fresh register: refused, as hashlib's objects refuse it.
PyObject* reduce(CrcObject* self, PyObject*) {
    // PyErr_Format returns null in every case, which signals the exception to the interpreter.
    return PyErr_Format(PyExc_TypeError, "cannot pickle '%s' object", Py_TYPE(self)->tp_name);
}

PyObject* getCrcValue(PyObject* self, void*) {
    return PyLong_FromUnsignedLong(valueOf(reinterpret_cast<CrcObject*>(self)));
}

PyObject* reprCrc(PyObject* object) {
    auto* self = reinterpret_cast<CrcObject*>(object);
    char text[9];
    hexValue(modelOf(self), valueOf(self), text);
    return PyUnicode_FromFormat("<%s CRC object, crc_value 0x%s>", modelOf(self).name.c_str(), text);
}

PyMethodDef crcMethods[] = {
    {"update", reinterpret_cast<PyCFunction>(update), METH_O, "update(data): takes in more bytes (any buffer)."},
    {"digest", reinterpret_cast<PyCFunction>(digest), METH_NOARGS,
     "digest(): the CRC so far as width / 8 bytes, most significant first."},
    {"hexdigest", reinterpret_cast<PyCFunction>(hexdigest), METH_NOARGS, "hexdigest(): digest() in hexadecimal."},
    {"copy", reinterpret_cast<PyCFunction>(copy), METH_NOARGS, "copy(): an independent object in the same state."},
    {"__copy__", reinterpret_cast<PyCFunction>(copy), METH_NOARGS, "copy.copy(): as copy()."},
    {"__deepcopy__", reinterpret_cast<PyCFunction>(deepcopy), METH_O, "copy.deepcopy(): as copy()."},
    {"__reduce__", reinterpret_cast<PyCFunction>(reduce), METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The null setter makes crc_value read-only.
PyGetSetDef crcGetSets[] = {
    {"crc_value", getCrcValue, nullptr, "the CRC so far, after refout and xorout, as an int", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject crcType = [] {
    PyTypeObject type = staticType("lumee9.Crc", sizeof(CrcObject),
                                   "A CRC computed piece by piece, like a hashlib object; a subclass per parameter set.");
    // Without this flag Python could not derive the model classes that carry _params.
    type.tp_flags |= Py_TPFLAGS_BASETYPE;
    // No tp_init is set here: data is consumed in tp_new, so calling __init__ again does not feed
    // the register twice.
    type.tp_new = constructCrc;
    type.tp_dealloc = deallocCrc;
    type.tp_repr = reprCrc;
    type.tp_methods = crcMethods;
    type.tp_getset = crcGetSets;
    return type;
}();

// --- the catalogue -------------------------------------------------------------

PyObject* modelTuple(const CrcModel& model) {
    PyObject* aliases = PyTuple_New(static_cast<Py_ssize_t>(model.aliases.size()));
    for (size_t i = 0; aliases && i < model.aliases.size(); ++i) {
        PyObject* alias = PyUnicode_FromString(model.aliases[i].c_str());
        // Clearing the tuple ends the loop through its condition. PyTuple_SET_ITEM takes over the
        // reference to alias, so a stored one is not released here.
        if (!alias) Py_CLEAR(aliases);
        else PyTuple_SET_ITEM(aliases, i, alias);
    }
    if (!aliases) return nullptr;
    // N hands over the reference to aliases, while O adds one to the shared True or False. K reads
    // an unsigned long long, hence the cast of poly.
    return Py_BuildValue("(sNIKIOOIII)", model.name.c_str(), aliases, model.width,
                         static_cast<unsigned long long>(model.poly), model.init, model.refin ? Py_True : Py_False,
                         model.refout ? Py_True : Py_False, model.xorout, model.check, model.residue);
}

PyObject* catalogueFunction(PyObject*, PyObject*) {
    const auto& models = lumcrcmodels::catalogue();
    PyObject* rows = PyTuple_New(static_cast<Py_ssize_t>(models.size()));
    for (size_t i = 0; rows && i < models.size(); ++i) {
        PyObject* row = modelTuple(models[i]);
        if (!row) Py_CLEAR(rows);
        else PyTuple_SET_ITEM(rows, i, row);
    }
    return rows;
}

PyObject* findModelFunction(PyObject*, PyObject* name) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name, &size);
    if (!text) return nullptr;
    // The explicit size keeps a name with an embedded NUL whole, rather than cut at the NUL. An
    // unknown name is answered with None, not an exception.
    const CrcModel* model = lumcrcmodels::findModel({text, static_cast<size_t>(size)});
    if (!model) Py_RETURN_NONE;
    return PyUnicode_FromString(model->name.c_str());
}

PyObject* closestNamesFunction(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    Py_ssize_t size = 0;
    const char* text = nargs == 2 ? PyUnicode_AsUTF8AndSize(args[0], &size) : nullptr;
    const Py_ssize_t count = text ? PyLong_AsSsize_t(args[1]) : -1;
    // A failed conversion gives -1 with its exception set, which is kept. A wrong argument count
    // or a negative count such as -3 sets none, so the usage message is raised.
    if (!text || count < 0) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "closest_names(name, count)");
        return nullptr;
    }
    const auto names = lumcrcmodels::closestNames({text, static_cast<size_t>(size)}, static_cast<size_t>(count));
    PyObject* list = PyList_New(0);
    for (const std::string& found : names) {
        PyObject* item = list ? PyUnicode_FromString(found.c_str()) : nullptr;
        // After a failure list stays null and the remaining rounds do nothing. PyList_Append adds
        // its own reference, so item is released in each round.
        if (!item || PyList_Append(list, item) < 0) Py_CLEAR(list);
        Py_XDECREF(item);
    }
    return list;
}

PyMethodDef catalogueFunctions[] = {
    {"catalogue", catalogueFunction, METH_NOARGS,
     "The catalogue's models as (name, aliases, width, poly, init, refin, refout, xorout, check, residue)."},
    {"find_model", findModelFunction, METH_O, "find_model(name): the catalogue's name for a name or alias, or None."},
    {"closest_names", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(closestNamesFunction)), METH_FASTCALL,
     "closest_names(name, count): the catalogue's names nearest to name."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Called at module set-up, before any Crc is constructed, as constructCrc needs paramsName. The
// types must be readied before they are added, and the chain stops at the first failure and
// returns false.
bool addCrcObjects(PyObject* module) {
    paramsName = PyUnicode_InternFromString("_params");
    return paramsName && PyType_Ready(&paramSetType) == 0 && PyType_Ready(&crcType) == 0 &&
           PyModule_AddObjectRef(module, "ParamSet", reinterpret_cast<PyObject*>(&paramSetType)) == 0 &&
           PyModule_AddObjectRef(module, "Crc", reinterpret_cast<PyObject*>(&crcType)) == 0 &&
           PyModule_AddFunctions(module, catalogueFunctions) == 0;
}

}  // namespace lumpy
