"""Loads liblumee9 and declares the C prototypes of its eleven functions."""

import ctypes
import os
from pathlib import Path

LIBRARY_ENV = "LUMEE9_LIBRARY"
_FILE_NAME = "liblumee9.so"


class OptPolyRecord(ctypes.Structure):
    """LumCRCOptPoly: the 96-byte optimised-polynomial table."""

    _fields_ = [
        ("poly", ctypes.c_uint64),
        ("mu", ctypes.c_uint64),
        ("powMod", ctypes.c_uint32 * 19),
        ("reserved", ctypes.c_uint32),
    ]


class VersionRecord(ctypes.Structure):
    """LumLibraryVersion."""

    _fields_ = [
        ("versionMajor", ctypes.c_int32),
        ("versionMinor", ctypes.c_int32),
        ("versionPatch", ctypes.c_int32),
        ("revision", ctypes.c_uint32),
        ("targetCode", ctypes.c_char * 4),
        ("libraryName", ctypes.c_char_p),
        ("versionText", ctypes.c_char_p),
        ("buildDateText", ctypes.c_char_p),
    ]


assert ctypes.sizeof(OptPolyRecord) == 96


def _candidates():
    """Where the library may be: the variable's path alone when it is set; else
    beside an installed package (<libdir>/python3/site-packages/lumee9), then
    wherever the dynamic loader looks."""
    explicit = os.environ.get(LIBRARY_ENV)
    if explicit:
        return [explicit]
    package = Path(__file__).resolve().parent
    if package.parent.name != "site-packages":
        return [_FILE_NAME]
    return [str(package.parents[2] / _FILE_NAME), _FILE_NAME]


def _load():
    failures = []
    for candidate in _candidates():
        if os.sep in candidate and not os.path.exists(candidate):
            failures.append(f"{candidate}: no such file")
            continue
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            failures.append(str(error))
    raise ImportError(f"cannot load {_FILE_NAME} (set {LIBRARY_ENV} to its path): " + "; ".join(failures))


_u8p = ctypes.c_void_p
_i32 = ctypes.c_int32
_u32p = ctypes.POINTER(ctypes.c_uint32)
_BYTE_CRC = ([_u8p, _i32, _u32p], ctypes.c_int32)
_BIT_CRC = ([_u8p, _i32, _u8p, _i32, _i32], ctypes.c_int32)
_PROTOTYPES = {
    "lumeGetLibVersion": ([], ctypes.POINTER(VersionRecord)),
    "lumsCRC16_8u": _BYTE_CRC,
    "lumsCRC24a_8u": _BYTE_CRC,
    "lumsCRC24b_8u": _BYTE_CRC,
    "lumsCRC24c_8u": _BYTE_CRC,
    "lumsCRC16_1u": _BIT_CRC,
    "lumsCRC24a_1u": _BIT_CRC,
    "lumsCRC24b_1u": _BIT_CRC,
    "lumsCRC24c_1u": _BIT_CRC,
    "lumsCRC_8u": (
        [_u8p, _i32, ctypes.c_uint64, ctypes.POINTER(OptPolyRecord), ctypes.c_uint32, _u32p],
        ctypes.c_int32,
    ),
    "lumsGenCRCOptPoly_8u": ([ctypes.c_uint64, ctypes.POINTER(OptPolyRecord)], ctypes.c_int32),
}

lib = _load()
for _name, (_args, _result) in _PROTOTYPES.items():
    _function = getattr(lib, _name)
    _function.argtypes = _args
    _function.restype = _result
