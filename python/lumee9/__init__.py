"""lumee9 from Python: the fixed 5G/LTE CRCs over bytes, bit runs and 3GPP bit
arrays, the generic MSB-first CRC of width 8, 16, 24 or 32 (liblumee9), and
hashlib-style classes for every model of the CRC catalogue, widths 3 to 82,
and any other parameter set of width 1 to 64 (liblumcrc).

    import lumee9
    lumee9.crc24a(b"123456789")                    # 0xCDE703
    lumee9.crc32(b"123456789")                     # 0xCBF43926, zlib.crc32's CRC, also its running value
    lumee9.crc24c.bits(b"\x12\x34\x56\x78\x9a", 39) # the CRC of 39 bits as destination bytes
    lumee9.crc24a.attach([[1, 0, 1], [0, 1, 1]])   # 0/1 rows [..., A] -> [..., A + 24] (numpy)
    h = lumee9.new("crc32", b"1234")               # update, digest, hexdigest, copy, crc_value
    lumee9.new(width=12, poly=0x80F, refout=True)  # any parameters: here CRC-12/UMTS
    lumee9.models.CRC_11_NR.attach(rows)           # 38.212's six CRCs by name, over bit arrays
    lumee9.models.CRC_32_ISCSI.combine(crc_a, crc_b, len_b)  # the CRC of A followed by B
    table = lumee9.OptPoly(0x1C867)                # once per polynomial
    lumee9.crc(b"123456789", 0x1C867, init=0xFFFF, opt_poly=table)

Every function takes any object with the buffer protocol (bytes, bytearray,
memoryview, array.array, mmap, numpy arrays) without copying it, and releases
the GIL for long inputs.
"""

from typing import NamedTuple

try:
    from . import _cpu
except ImportError as error:  # python/lumee9 itself has no extension beside it
    raise ImportError(f"lumee9's extension is not built here ({error}): pip install the wheel, or build the tree "
                      "and put build/python on PYTHONPATH") from error
# The library is built for AVX: loaded on a processor without it, it would end the process with SIGILL.
if not _cpu.processor_runs_the_library():
    raise ImportError("this build needs a processor with AVX and PCLMULQDQ")
from . import _ext  # noqa: E402
from . import models
from ._ext import Crc, FixedCrc, OptPoly, crc, crc16, crc24a, crc24b, crc24c, crc32, gcrc16, t10dif
from ._models import Model, catalogue, crc_class, library_models, model, new
from ._status import LumError, NoTableWarning, Status


class LibraryVersion(NamedTuple):
    """The loaded library's version record."""

    major: int
    minor: int
    patch: int
    revision: int
    target_code: str
    library_name: str
    version_text: str
    build_date_text: str


def version() -> LibraryVersion:
    """The loaded library's version record."""
    return LibraryVersion(*_ext.version())


__version__ = "{0.major}.{0.minor}.{0.patch}".format(version())

__all__ = [
    "FixedCrc", "crc16", "crc24a", "crc24b", "crc24c", "gcrc16", "t10dif",
    "OptPoly", "crc", "crc32",
    "Crc", "Model", "catalogue", "library_models", "model", "crc_class", "new", "models",
    "LumError", "NoTableWarning", "Status",
    "LibraryVersion", "version", "__version__",
]
