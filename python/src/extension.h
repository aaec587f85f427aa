// The extension's Python types and functions, one file each, gathered by module.cpp.
#pragma once

#include "py_support.h"

namespace lumpy {

// lumee9.crc16, crc24a, crc24b, crc24c, gcrc16, t10dif: callables with bits(), bits_into(), attach(), check().
bool addFixedCrcs(PyObject* module);

// lumee9.crc() and lumee9.OptPoly.
bool addGenericCrc(PyObject* module);

// lumee9._ext.Crc, the hashlib-style base type, new(), its ParamSet and the catalogue.
bool addCrcObjects(PyObject* module);

// lumee9.crc32(), zlib.crc32's CRC.
bool addZlibCrc32(PyObject* module);

}  // namespace lumpy
