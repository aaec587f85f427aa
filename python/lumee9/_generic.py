"""The generic CRC and its optimised-polynomial table."""

import ctypes

from . import _args
from ._buffer import byte_view
from ._library import OptPolyRecord, lib
from ._status import LumError, Status, check

# The library takes lengths as int32; longer buffers go in pieces, the CRC
# carried from one to the next as the init of the next.
_LONGEST_CALL = 2**31 - 1


class OptPoly:
    """The table lumsCRC_8u needs for a polynomial that is not built in: the
    96-byte LumCRCOptPoly record. Make it once per polynomial and pass it with
    every call; bytes(table) and OptPoly.from_bytes() store and restore it."""

    SIZE = ctypes.sizeof(OptPolyRecord)

    def __init__(self, poly):
        self._record = OptPolyRecord()
        check(lib.lumsGenCRCOptPoly_8u(_args.uint64(poly, "poly"), ctypes.byref(self._record)),
              "lumsGenCRCOptPoly_8u")

    @classmethod
    def from_bytes(cls, data):
        """A table from the 96 bytes that bytes() gave."""
        if len(data) != cls.SIZE:
            raise ValueError(f"an OptPoly record has {cls.SIZE} bytes, not {len(data)}")
        table = cls.__new__(cls)
        table._record = OptPolyRecord.from_buffer_copy(data)
        return table

    @property
    def poly(self):
        return self._record.poly

    @property
    def mu(self):
        return self._record.mu

    @property
    def pow_mod(self):
        return tuple(self._record.powMod)

    def __bytes__(self):
        return bytes(self._record)

    def __eq__(self, other):
        return isinstance(other, OptPoly) and bytes(self) == bytes(other)

    def __repr__(self):
        return f"OptPoly(0x{self.poly:x})"


def pieces(address, length):
    """(address, size) pieces the library can take. A zero length or a null
    address stays one piece, for the library to reject."""
    if address is None or length <= _LONGEST_CALL:
        return [(address, length)]
    return [(address + offset, min(_LONGEST_CALL, length - offset)) for offset in range(0, length, _LONGEST_CALL)]


def continue_crc(address, size, poly, table, init):
    """lumsCRC_8u over one piece; returns (crc, status). Raises LumError."""
    out = ctypes.c_uint32()
    status = lib.lumsCRC_8u(address, size, poly, table, init, ctypes.byref(out))
    if status < 0:
        raise LumError(status, "lumsCRC_8u")
    return out.value, status


def crc(data, poly, init=0, opt_poly=None):
    """The MSB-first CRC of data for poly (width 8, 16, 24 or 32, top term
    included), started at init, without a final XOR. Seven polynomials are built
    in; any other needs opt_poly, an OptPoly for it, or the CRC is computed
    slowly and a NoTableWarning is issued."""
    poly = _args.uint64(poly, "poly")
    value = _args.uint32(init, "init")
    if opt_poly is not None and not isinstance(opt_poly, OptPoly):
        raise TypeError("opt_poly must be an OptPoly or None")
    table = None if opt_poly is None else ctypes.byref(opt_poly._record)
    worst = Status.OK
    with byte_view(data) as (address, length):
        for piece_address, size in pieces(address, length):
            value, status = continue_crc(piece_address, size, poly, table, value)
            worst = max(worst, status)
    check(worst, "lumsCRC_8u")
    return value
