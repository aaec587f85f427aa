"""lumee9 from Python: the fixed 5G/LTE CRCs over bytes and bit runs, the
generic MSB-first CRC of width 8, 16, 24 or 32, and the library's version.

    import lumee9
    lumee9.crc24a(b"123456789")                    # 0xCDE703
    lumee9.crc24c.bits(payload, 39)                # the CRC's destination bytes
    table = lumee9.OptPoly(0x1C867)                # once per polynomial
    lumee9.crc(data, 0x1C867, init=0xFFFF, opt_poly=table)

Every function takes any object with the buffer protocol (bytes, bytearray,
memoryview, array.array, mmap, numpy arrays) without copying it. The library
is liblumee9.so, found through LUMEE9_LIBRARY, beside an installed package, or
by the dynamic loader.
"""

from collections import namedtuple

from ._fixed import FixedCrc, crc16, crc24a, crc24b, crc24c
from ._generic import OptPoly, crc
from ._library import lib as _lib
from ._status import LumError, NoTableWarning, Status

LibraryVersion = namedtuple(
    "LibraryVersion",
    "major minor patch revision target_code library_name version_text build_date_text",
)


def version():
    """The loaded library's version record."""
    record = _lib.lumeGetLibVersion().contents
    return LibraryVersion(
        record.versionMajor,
        record.versionMinor,
        record.versionPatch,
        record.revision,
        record.targetCode.decode("ascii"),
        record.libraryName.decode("ascii"),
        record.versionText.decode("ascii"),
        record.buildDateText.decode("ascii"),
    )


__all__ = [
    "FixedCrc", "crc16", "crc24a", "crc24b", "crc24c",
    "OptPoly", "crc",
    "LumError", "NoTableWarning", "Status",
    "LibraryVersion", "version",
]
