// The hashlib-style CRC objects: a class per model, whose ParamSet holds
// liblumcrc's record, and each object a running state. lumee9.new() finds a
// name's class in the package's one dict of names and makes the object here.
#include "bit_arrays.h"
#include "extension.h"
#include "param_sets.h"

namespace lumpy {
namespace {

struct CrcObject {
    PyObject_HEAD
    ParamSetObject* params;  // kept alive with the object; its record is filled
    LumCrcState state;
    PyThread_type_lock lock;  // made by the first update long enough to release the GIL
};

extern PyTypeObject crcType;
PyObject* paramsName = nullptr;  // "_params", interned once: looked up at every construction
PyObject* namesDict = nullptr;   // lumee9._models' names, any spelling to its ParamSet
PyObject* slowNew = nullptr;     // lumee9._models' new(), for everything the dict does not answer at once

const LumCrcModel& recordIn(const CrcObject* self) { return *self->params->record; }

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

// The record and the state are valid, so liblumcrc refuses nothing here.
PyObject* update(CrcObject* self, PyObject* data) {
    ByteView view;
    if (!view.acquire(data)) return nullptr;
    if (view.size() < gilReleaseBytes) {
        Locked locked(self);
        lumcrc_update(&recordIn(self), &self->state, view.data(), view.size());
        Py_RETURN_NONE;
    }
    if (!self->lock && !(self->lock = PyThread_allocate_lock())) return PyErr_NoMemory();
    Py_BEGIN_ALLOW_THREADS PyThread_acquire_lock(self->lock, 1);
    lumcrc_update(&recordIn(self), &self->state, view.data(), view.size());
    PyThread_release_lock(self->lock);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

// A new object of a model's class, at the start or from another's state, that has taken in data (if not null).
PyObject* newCrc(PyTypeObject* type, ParamSetObject* params, const LumCrcState* from, PyObject* data) {
    const LumCrcModel* record = recordOf(params);
    auto* self = record ? reinterpret_cast<CrcObject*>(type->tp_alloc(type, 0)) : nullptr;
    if (!self) return nullptr;
    self->params = reinterpret_cast<ParamSetObject*>(Py_NewRef(params));
    if (from) {
        self->state = *from;
    } else {
        lumcrc_start(record, &self->state);
    }
    if (data) {
        PyObject* none = update(self, data);
        if (!none) Py_CLEAR(self);
        Py_XDECREF(none);
    }
    return reinterpret_cast<PyObject*>(self);
}

// A class's ParamSet, its record filled; null with TypeError for Crc itself.
ParamSetObject* paramsOf(PyObject* cls) {
    PyObject* params = PyObject_GetAttr(cls, paramsName);
    if (!params || !isParamSet(params)) {
        Py_XDECREF(params);
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError,
                        "Crc is the base of the model classes: use lumee9.new(name) or "
                        "lumee9.crc_class(model)");
        return nullptr;
    }
    auto* set = reinterpret_cast<ParamSetObject*>(params);
    Py_DECREF(params);  // the class holds it
    return recordOf(set) ? set : nullptr;
}

// Crc(data=b""), on a class made for one model.
PyObject* constructCrc(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"data", nullptr};
    PyObject* data = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O:Crc", const_cast<char**>(names), &data)) return nullptr;
    ParamSetObject* params = paramsOf(reinterpret_cast<PyObject*>(type));
    return params ? newCrc(type, params, nullptr, data) : nullptr;
}

void deallocCrc(PyObject* object) {
    auto* self = reinterpret_cast<CrcObject*>(object);
    if (self->lock) PyThread_free_lock(self->lock);
    Py_XDECREF(self->params);
    // The subclasses are heap types of Python's; its dealloc releases the type after this one.
    Py_TYPE(object)->tp_free(object);
}

LumCrcValue valueOf(CrcObject* self) {
    Locked locked(self);
    LumCrcValue value{};
    lumcrc_finish_wide(&recordIn(self), &self->state, &value);
    return value;
}

// The CRC as ceil(width / 8) bytes, most significant first.
size_t digestBytes(CrcObject* self, uint8_t (&bytes)[16]) {
    const LumCrcValue value = valueOf(self);
    const size_t size = (recordIn(self).width + 7) / 8;
    for (size_t i = 0; i < size; ++i) {
        const size_t shift = 8 * (size - 1 - i);
        bytes[i] = static_cast<uint8_t>(shift < 64 ? value.low >> shift : value.high >> (shift - 64));
    }
    return size;
}

PyObject* digest(CrcObject* self, PyObject*) {
    uint8_t bytes[16];
    const size_t size = digestBytes(self, bytes);
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes), static_cast<Py_ssize_t>(size));
}

void hexText(CrcObject* self, char (&text)[33]) {
    uint8_t bytes[16];
    const size_t size = digestBytes(self, bytes);
    for (size_t i = 0; i < size; ++i) PyOS_snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    text[2 * size] = '\0';
}

PyObject* hexdigest(CrcObject* self, PyObject*) {
    char text[33];
    hexText(self, text);
    return PyUnicode_FromString(text);
}

PyObject* copy(CrcObject* self, PyObject*) {
    Locked locked(self);
    return newCrc(Py_TYPE(self), self->params, &self->state, nullptr);
}

// The argument is the memo dictionary, which is not needed: nothing the copy shares can change.
PyObject* deepcopy(CrcObject* self, PyObject*) { return copy(self, nullptr); }

// Pickling would rebuild a fresh register: refused, as hashlib's objects refuse it.
PyObject* reduce(CrcObject* self, PyObject*) {
    // PyErr_Format returns null in every case, which signals the exception to the interpreter.
    return PyErr_Format(PyExc_TypeError, "cannot pickle '%s' object", Py_TYPE(self)->tp_name);
}

PyObject* getCrcValue(PyObject* self, void*) { return valueInt(valueOf(reinterpret_cast<CrcObject*>(self))); }

PyObject* reprCrc(PyObject* object) {
    auto* self = reinterpret_cast<CrcObject*>(object);
    char text[33];
    hexText(self, text);
    return PyUnicode_FromFormat("<%s CRC object, crc_value 0x%s>", nameOf(self->params), text);
}

// --- what a model's class does without an object ------------------------------

// cls.combine(crc_a, crc_b, len_b): the CRC of A followed by B.
PyObject* combineMethod(PyObject* cls, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* a[3];
    uint64_t crcA = 0, crcB = 0, lenB = 0, crcAB = 0;
    ParamSetObject* params = nullptr;
    if (!parseArgs("combine", args, nargs, kwnames, {"crc_a", "crc_b", "len_b"}, 3, 3, a) ||
        !toUint64(a[0], "crc_a", &crcA) || !toUint64(a[1], "crc_b", &crcB) || !toUint64(a[2], "len_b", &lenB) ||
        !(params = paramsOf(cls)) ||
        !checkCrcStatus(lumcrc_combine(params->record, crcA, crcB, lenB, &crcAB), nameOf(params))) {
        return nullptr;
    }
    return PyLong_FromUnsignedLongLong(crcAB);
}

// cls.check_codeword(codeword): whether a message followed by its CRC leaves the residue.
PyObject* checkCodewordMethod(PyObject* cls, PyObject* codeword) {
    ByteView view;
    ParamSetObject* params = paramsOf(cls);
    if (!params || !view.acquire(codeword)) return nullptr;
    int valid = 0;
    LumCrcStatus status = lumcrcStatusOk;
    withGilReleasedFrom(view.size(),
                        [&] { status = lumcrc_check_codeword(params->record, view.data(), view.size(), &valid); });
    if (!checkCrcStatus(status, nameOf(params))) return nullptr;
    return PyBool_FromLong(valid);
}

// The bit arrays of an MSB-first model, by liblumcrc's bit count. (liblumee9's
// fixed CRCs, which lumee9.crc24a and the like use, are no faster for the
// classes of their models: 217 against 220 ns a 1,056-bit row of CRC-24/NR-A,
// the same within 3 % from 20 to 8,448 bits, on the Zen 3.)
bool rowCrcOf(PyObject* cls, const char* function, RowCrc* out) {
    ParamSetObject* params = paramsOf(cls);
    if (!params) return false;
    const LumCrcModel& record = *params->record;
    if (record.refin || record.refout) {
        PyErr_Format(PyExc_ValueError, "%s() takes MSB-first models (refin and refout false), not %s", function,
                     nameOf(params));
        return false;
    }
    *out = RowCrc::of(record);
    return true;
}

PyObject* attachMethod(PyObject* cls, PyObject* bits) {
    RowCrc crc;
    return rowCrcOf(cls, "attach", &crc) ? attachBitArray(crc, bits) : nullptr;
}

PyObject* checkMethod(PyObject* cls, PyObject* bits) {
    RowCrc crc;
    return rowCrcOf(cls, "check", &crc) ? checkBitArray(crc, bits) : nullptr;
}

PyMethodDef crcMethods[] = {
    {"update", reinterpret_cast<PyCFunction>(update), METH_O, "update(data): takes in more bytes (any buffer)."},
    {"digest", reinterpret_cast<PyCFunction>(digest), METH_NOARGS,
     "digest(): the CRC so far as ceil(width / 8) bytes, most significant first."},
    {"hexdigest", reinterpret_cast<PyCFunction>(hexdigest), METH_NOARGS, "hexdigest(): digest() in hexadecimal."},
    {"copy", reinterpret_cast<PyCFunction>(copy), METH_NOARGS, "copy(): an independent object in the same state."},
    {"__copy__", reinterpret_cast<PyCFunction>(copy), METH_NOARGS, "copy.copy(): as copy()."},
    {"__deepcopy__", reinterpret_cast<PyCFunction>(deepcopy), METH_O, "copy.deepcopy(): as copy()."},
    {"__reduce__", reinterpret_cast<PyCFunction>(reduce), METH_NOARGS, nullptr},
    {"combine", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(combineMethod)),
     METH_FASTCALL | METH_KEYWORDS | METH_CLASS,
     "combine(crc_a, crc_b, len_b): the CRC of A followed by B from the CRCs of A and B and B's length in bytes "
     "(width 1 to 64)."},
    {"check_codeword", checkCodewordMethod, METH_O | METH_CLASS,
     "check_codeword(codeword): whether the bytes are a message followed by its CRC in ceil(width / 8) bytes, "
     "big-endian for MSB-first models, little-endian for reflected ones (width 1 to 64)."},
    {"attach", attachMethod, METH_O | METH_CLASS,
     "attach(bits): rows of 0/1 (uint8 or bool, shape [..., A]) with their CRC bits appended, shape [..., A + L]; "
     "MSB-first models."},
    {"check", checkMethod, METH_O | METH_CLASS,
     "check(bits): for rows of shape [..., A + L] that end in their CRC bits, a bool array of shape [...], True "
     "where the CRC holds; MSB-first models."},
    {nullptr, nullptr, 0, nullptr},
};

// The null setter makes crc_value read-only.
PyGetSetDef crcGetSets[] = {
    {"crc_value", getCrcValue, nullptr, "the CRC so far, after refout and xorout, as an int", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject crcType = [] {
    PyTypeObject type = staticType("lumee9.Crc", sizeof(CrcObject),
                                   "A CRC computed piece by piece, like a hashlib object; a subclass per model.");
    type.tp_flags |= Py_TPFLAGS_BASETYPE;
    type.tp_new = constructCrc;
    type.tp_dealloc = deallocCrc;
    type.tp_repr = reprCrc;
    type.tp_methods = crcMethods;
    type.tp_getset = crcGetSets;
    return type;
}();

// --- lumee9.new() -----------------------------------------------------------------

// new(name, data): a name the dict holds, whose class is made, is answered here;
// everything else (other spellings, models, parameters, errors) by the package.
PyObject* newFunction(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    if (namesDict && !kwnames && (nargs == 1 || nargs == 2) && PyUnicode_CheckExact(args[0])) {
        PyObject* found = PyDict_GetItemWithError(namesDict, args[0]);
        if (found && isParamSet(found) && reinterpret_cast<ParamSetObject*>(found)->cls) {
            auto* set = reinterpret_cast<ParamSetObject*>(found);
            return newCrc(reinterpret_cast<PyTypeObject*>(set->cls), set, nullptr, nargs == 2 ? args[1] : nullptr);
        }
        if (PyErr_Occurred()) return nullptr;
    }
    if (!slowNew) {
        PyErr_SetString(PyExc_ImportError, "lumee9._models has not given its names");
        return nullptr;
    }
    return PyObject_Vectorcall(slowNew, args, static_cast<size_t>(nargs), kwnames);
}

// _set_names(names, new): the package's dict of names and its own new().
PyObject* setNames(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs != 2 || !PyDict_CheckExact(args[0]) || !PyCallable_Check(args[1])) {
        PyErr_SetString(PyExc_TypeError, "_set_names(names: dict, new: callable)");
        return nullptr;
    }
    Py_XSETREF(namesDict, Py_NewRef(args[0]));
    Py_XSETREF(slowNew, Py_NewRef(args[1]));
    Py_RETURN_NONE;
}

PyMethodDef newFunctions[] = {
    {"new", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(newFunction)), METH_FASTCALL | METH_KEYWORDS,
     "new(name_or_model=None, data=b'', **parameters): a CRC object for a model, by name or alias (any case), as a "
     "Model, or by the parameters width, poly, init, refin, refout and xorout, that has taken in data."},
    {"_set_names", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(setNames)), METH_FASTCALL,
     "_set_names(names, new): the dict new() looks names up in, and the function that answers the rest."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

bool isCrcClass(PyObject* object) {
    return PyType_Check(object) && object != reinterpret_cast<PyObject*>(&crcType) &&
           PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(object), &crcType);
}

bool addCrcObjects(PyObject* module) {
    paramsName = PyUnicode_InternFromString("_params");
    return paramsName && addParamSets(module) && PyType_Ready(&crcType) == 0 &&
           PyModule_AddObjectRef(module, "Crc", reinterpret_cast<PyObject*>(&crcType)) == 0 &&
           PyModule_AddFunctions(module, newFunctions) == 0;
}

}  // namespace lumpy
