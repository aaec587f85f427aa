// The fixed CRCs as Python objects: called on a buffer for the CRC, bits() and
// bits_into() for the bit-run exports, attach() and check() for 3GPP bit arrays.
#include "bit_arrays.h"
#include "extension.h"

namespace lumpy {
namespace {

// Gives each entry of kFixedSpecs a Python object that holds a pointer to its spec, so one type
// serves all the fixed CRCs. A plain call goes through callFixed to crcValue. The two bit-run
// methods parse their arguments, take the buffers and meet in placeBits, which tests sizes before
// it calls the library. attach and check turn the spec into a RowCrc and leave the rest to the bit
// array code. The objects own no data of their own, and addFixedCrcs has to make the type ready
// before it creates them.
struct FixedCrcObject {
    PyObject_HEAD
    vectorcallfunc vectorcall;
    const FixedSpec* spec;
};

// The lambda only stores the status, because it may run without the GIL; checkStatus and the
// Python integer wait until the GIL is held again.
PyObject* crcValue(const FixedSpec& spec, PyObject* data) {
    ByteView view;
    if (!view.acquire(data)) return nullptr;
    uint32_t crc = 0;
    LumStatus status = lumStatusOk;
    withGilReleasedFrom(view.size(), [&] { status = fixedCrc(spec, view.data(), view.size(), &crc); });
    if (!checkStatus(status, spec.byteName)) return nullptr;
    return PyLong_FromUnsignedLong(crc);
}

// The one-shot call: vectorcall keeps a 16-byte call close to the cost of the CRC itself.
PyObject* callFixed(PyObject* self, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    const FixedSpec& spec = *reinterpret_cast<FixedCrcObject*>(self)->spec;
    // A caller may set a flag bit in nargsf beside the count, so PyVectorcall_NARGS has to strip
    // it; comparing nargsf itself with 1 would refuse valid calls.
    if (PyVectorcall_NARGS(nargsf) != 1 || kwnames) {
        PyErr_Format(PyExc_TypeError, "%s() takes one argument, the data", spec.name);
        return nullptr;
    }
    return crcValue(spec, args[0]);
}

const FixedSpec& specOf(PyObject* self) { return *reinterpret_cast<FixedCrcObject*>(self)->spec; }

// The CRC fills width / 8 whole bytes when it starts on a byte boundary and spills into one more
// when it doesn't: crc24a writes 3 bytes at offset 0 and 4 at offset 3.
size_t bytesWritten(const FixedSpec& spec, int32_t dstBitOffset) { return spec.width() / 8 + (dstBitOffset != 0); }

// gcrc16 and t10dif have a null bits pointer, which placeBits would call; both bit-run methods
// therefore ask here before anything else.
bool hasBitExport(const FixedSpec& spec) {
    if (spec.bits) return true;
    PyErr_Format(PyExc_NotImplementedError, "%s has no bit-run export; attach() and check() take its bit arrays",
                 spec.name);
    return false;
}

// The library's bit-run call into dst, after the sizes that a call the library accepts needs.
bool placeBits(const FixedSpec& spec, const ByteView& src, int32_t bitLen, int32_t srcBitOffset, uint8_t* dst,
               size_t dstSize, int32_t dstBitOffset) {
    // Lengths below 1 and negative offsets skip the size tests and go on to the library, so its
    // own status decides the error that Python sees. The test also keeps a negative bitLen from
    // turning into a huge size_t.
    if (bitLen >= 1 && srcBitOffset >= 0 && dstBitOffset >= 0) {
        const size_t needed = (static_cast<size_t>(bitLen) + 7) / 8;
        if (src.size() < needed) {
            PyErr_Format(PyExc_ValueError, "src for %d bits needs %zu bytes, the buffer has %zu", bitLen, needed,
                         src.size());
            return false;
        }
        // The library gets a bare pointer without a length, so the room in dst has to be tested
        // here. crc16 at dst_bit_offset 4 writes 16 / 8 + 1 = 3 bytes, and a 2-byte buffer raises
        // ValueError.
        if (dstSize < bytesWritten(spec, dstBitOffset)) {
            PyErr_Format(PyExc_ValueError, "dst needs %zu bytes, the buffer has %zu", bytesWritten(spec, dstBitOffset),
                         dstSize);
            return false;
        }
    }
    // An empty source has no address; the library is then asked with a valid one and refuses on the length.
    static const uint8_t none = 0;
    const uint8_t* from = src.size() ? src.data() : &none;
    LumStatus status = lumStatusOk;
    // The threshold for releasing the GIL is in bytes, so the bit count is divided by 8: 8000 bits
    // count as 1000 bytes. A length of zero or less counts as 0.
    withGilReleasedFrom(bitLen > 0 ? static_cast<size_t>(bitLen) / 8 : 0,
                        [&] { status = spec.bits(from, srcBitOffset, dst, dstBitOffset, bitLen); });
    return checkStatus(status, spec.bitName);
}

struct BitArgs {
    int32_t bitLen = 0, srcBitOffset = 0, dstBitOffset = 0;
};

// An offset that the caller left out arrives as null and keeps the 0 from BitArgs. The chain stops
// at the first bad value, so the exception names that argument.
bool toBitArgs(PyObject* bitLen, PyObject* srcBitOffset, PyObject* dstBitOffset, BitArgs* out) {
    return toInt32(bitLen, "bit_len", &out->bitLen) &&
           (!srcBitOffset || toInt32(srcBitOffset, "src_bit_offset", &out->srcBitOffset)) &&
           (!dstBitOffset || toInt32(dstBitOffset, "dst_bit_offset", &out->dstBitOffset));
}

// The steps run from left to right, so a CRC without a bit export raises NotImplementedError
// whatever the arguments are, and the source buffer is taken only after the numbers have parsed.
PyObject* bitsMethod(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    const FixedSpec& spec = specOf(self);
    PyObject* a[4];
    BitArgs bits;
    ByteView src;
    if (!hasBitExport(spec) ||
        !parseArgs("bits", args, nargs, kwnames, {"src", "bit_len", "src_bit_offset", "dst_bit_offset"}, 2, 2, a) ||
        !toBitArgs(a[1], a[2], a[3], &bits) || !src.acquire(a[0])) {
        return nullptr;
    }
    // The widest fixed CRC needs 24 / 8 + 1 = 4 bytes, so 8 are enough. They start as zero so that
    // bits around an unaligned CRC have a defined value in the result.
    uint8_t dst[8] = {};
    const size_t size = bytesWritten(spec, bits.dstBitOffset);
    if (!placeBits(spec, src, bits.bitLen, bits.srcBitOffset, dst, size, bits.dstBitOffset)) return nullptr;
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(dst), static_cast<Py_ssize_t>(size));
}

// The argument order differs from bits(): here dst_bit_offset is a[3] and src_bit_offset is a[4],
// and toBitArgs takes the source offset first. Swapping the two would still run but would misplace
// the bits.
PyObject* bitsIntoMethod(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    const FixedSpec& spec = specOf(self);
    PyObject* a[5];
    BitArgs bits;
    ByteView src, dst;
    if (!hasBitExport(spec) ||
        !parseArgs("bits_into", args, nargs, kwnames, {"src", "bit_len", "dst", "dst_bit_offset", "src_bit_offset"}, 3,
                   3, a) ||
        !toBitArgs(a[1], a[4], a[3], &bits) || !src.acquire(a[0]) || !dst.acquire(a[2], true)) {
        return nullptr;
    }
    if (!placeBits(spec, src, bits.bitLen, bits.srcBitOffset, dst.writableData(), dst.size(), bits.dstBitOffset)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

// Neither attach nor check asks hasBitExport, so they also accept the CRCs whose bits pointer is
// null.
PyObject* attachMethod(PyObject* self, PyObject* bits) { return attachBitArray(RowCrc::of(specOf(self)), bits); }
PyObject* checkMethod(PyObject* self, PyObject* bits) { return checkBitArray(RowCrc::of(specOf(self)), bits); }

PyObject* bytesWrittenMethod(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* a[1];
    int32_t offset = 0;
    if (!parseArgs("bytes_written", args, nargs, kwnames, {"dst_bit_offset"}, 0, 1, a) ||
        (a[0] && !toInt32(a[0], "dst_bit_offset", &offset))) {
        return nullptr;
    }
    return PyLong_FromSize_t(bytesWritten(specOf(self), offset));
}

PyObject* getName(PyObject* self, void*) { return PyUnicode_FromString(specOf(self).name); }
PyObject* getPoly(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(specOf(self).poly); }
PyObject* getWidth(PyObject* self, void*) { return PyLong_FromUnsignedLong(specOf(self).width()); }

// PyOS_snprintf cuts the text to the buffer and always ends it with a nul. crc24a reads as
// <lumee9.crc24a: poly 0x1864CFB, width 24>.
PyObject* reprFixed(PyObject* self) {
    const FixedSpec& spec = specOf(self);
    char text[80];
    PyOS_snprintf(text, sizeof(text), "<lumee9.%s: poly 0x%llX, width %u>", spec.name,
                  static_cast<unsigned long long>(spec.poly), spec.width());
    return PyUnicode_FromString(text);
}

// The fast-call functions take four parameters and PyCFunction takes two, so they are cast by way
// of void (*)(). The METH flags tell Python the real signature and have to match it, or the
// function is called with the wrong arguments.
PyMethodDef fixedMethods[] = {
    {"bits", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(bitsMethod)), METH_FASTCALL | METH_KEYWORDS,
     "bits(src, bit_len, *, src_bit_offset=0, dst_bit_offset=0): the destination bytes that the CRC of a bit run "
     "leaves in a zeroed buffer."},
    {"bits_into", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(bitsIntoMethod)),
     METH_FASTCALL | METH_KEYWORDS,
     "bits_into(src, bit_len, dst, *, dst_bit_offset=0, src_bit_offset=0): places the CRC of the first bit_len bits "
     "of src into the writable buffer dst from bit dst_bit_offset on."},
    {"bytes_written", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(bytesWrittenMethod)),
     METH_FASTCALL | METH_KEYWORDS, "bytes_written(dst_bit_offset=0): destination bytes a bit-run call writes."},
    {"attach", attachMethod, METH_O,
     "attach(bits): rows of 0/1 (uint8 or bool, shape [..., A]) with their CRC bits appended, shape [..., A + L]."},
    {"check", checkMethod, METH_O,
     "check(bits): for rows of shape [..., A + L] that end in their CRC bits, a bool array of shape [...], True "
     "where the CRC holds."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef fixedGetSets[] = {
    {"name", getName, nullptr, "the CRC's name", nullptr},
    {"poly", getPoly, nullptr, "the polynomial, top term included", nullptr},
    {"width", getWidth, nullptr, "the CRC's width in bits", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject fixedCrcType = [] {
    PyTypeObject type = staticType("lumee9.FixedCrc", sizeof(FixedCrcObject),
                                   "One fixed CRC: call it on a buffer for the CRC value.");
    // The flag and the offset belong together: Python reads the function pointer at that offset in
    // each object. PyVectorcall_Call sends calls made through tp_call to the same pointer, so
    // callFixed handles both routes.
    type.tp_flags |= Py_TPFLAGS_HAVE_VECTORCALL;
    type.tp_vectorcall_offset = offsetof(FixedCrcObject, vectorcall);
    type.tp_call = PyVectorcall_Call;
    type.tp_repr = reprFixed;
    type.tp_methods = fixedMethods;
    type.tp_getset = fixedGetSets;
    return type;
}();

}  // namespace

bool addFixedCrcs(PyObject* module) {
    if (PyType_Ready(&fixedCrcType) < 0 || PyModule_AddObjectRef(module, "FixedCrc", reinterpret_cast<PyObject*>(&fixedCrcType)) < 0) {
        return false;
    }
    // The loop binds by reference because each object keeps &spec. The table is static and
    // outlives the objects, whereas a copy made by the loop would leave a dangling pointer.
    for (const FixedSpec& spec : kFixedSpecs) {
        auto* object = PyObject_New(FixedCrcObject, &fixedCrcType);
        if (!object) return false;
        // PyObject_New sets up only the object header, so both fields hold garbage until they are
        // assigned here, before the module can hand the object out.
        object->vectorcall = callFixed;
        object->spec = &spec;
        // PyModule_AddObject takes over the reference only when it succeeds; on failure it is
        // still ours and has to be dropped.
        if (PyModule_AddObject(module, spec.name, reinterpret_cast<PyObject*>(object)) < 0) {
            Py_DECREF(object);
            return false;
        }
    }
    return true;
}

}  // namespace lumpy
