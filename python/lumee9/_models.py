"""CRC models by name (the catalogue's, the library's own, or any parameter set)
and a hashlib-style class for each."""

from __future__ import annotations

import re
from typing import TYPE_CHECKING, NamedTuple, Optional, Union

from . import _ext
from ._ext import Crc

if TYPE_CHECKING:
    from ._ext import Bytes


class Model(NamedTuple):
    """A CRC in the usual parametrised form: an MSB-first register of width bits
    started at init; refin takes each byte least significant bit first, refout
    reflects the register before the final XOR with xorout. check is the CRC of
    b"123456789", residue the register after an error-free codeword."""

    name: str
    width: int
    poly: int  # top term included
    init: int = 0
    refin: bool = False
    refout: bool = False
    xorout: int = 0
    check: Optional[int] = None
    residue: Optional[int] = None
    aliases: tuple[str, ...] = ()


# The library's fixed CRCs and the generic CRC's other built-in polynomials, none with init or xorout.
# The 32-bit one is crc32-msb: everywhere else crc32 is zlib's CRC, CRC-32/ISO-HDLC.
library_models: tuple[Model, ...] = (
    Model("crc16", 16, 0x11023, check=0x9867, residue=0),
    Model("crc24a", 24, 0x1864CFB, check=0xCDE703, residue=0),
    Model("crc24b", 24, 0x1800063, check=0x23EF52, residue=0),
    Model("crc24c", 24, 0x1B2B117, check=0xF48279, residue=0),
    Model("gcrc16", 16, 0x11021, check=0x31C3, residue=0),
    Model("t10dif", 16, 0x18BB7, check=0xD0DB, residue=0),
    Model("crc32-msb", 32, 0x104C11DB7, check=0x89A1897F, residue=0),
)


def _catalogue() -> tuple[Model, ...]:
    return tuple(
        Model(name, width, poly, init, refin, refout, xorout, check, residue, aliases)
        for name, aliases, width, poly, init, refin, refout, xorout, check, residue in _ext.catalogue()
    )


# Every model of the public CRC catalogue, in both bit orders, in its order.
catalogue: tuple[Model, ...] = _catalogue()
_CATALOGUE_BY_NAME = {m.name: m for m in catalogue}
# The library's own names; the short names every tool knows (crc32, crc32b,
# crc32c) are aliases of the catalogue's models.
own_names: dict[str, Model] = {m.name: m for m in library_models}


def model(name: str) -> Model:
    """The model of this name or alias, in any case: the library's own names
    (crc16, crc24a, crc24b, crc24c, gcrc16, t10dif, crc32-msb), or the
    catalogue's (crc32, crc32b and crc32c among its aliases). KeyError names the nearest ones."""
    own = own_names.get(name.lower())
    if own is not None:
        return own
    found = _ext.find_model(name)
    if found is None:
        nearest = ", ".join(_ext.closest_names(name, 3))
        raise KeyError(f"no CRC model is named {name!r}; the nearest are {nearest}")
    return _CATALOGUE_BY_NAME[found]


def identifier(name: str) -> str:
    """A model's name as a Python identifier: CRC-32/ISO-HDLC gives CRC_32_ISO_HDLC."""
    return re.sub(r"\W", "_", name)


_classes: dict[Model, type[Crc]] = {}


def crc_class(spec: Union[str, Model]) -> type[Crc]:
    """The Crc subclass for a model, by name or as a Model of any parameters;
    one class per parameter set, made once. ValueError for parameters the
    library cannot compute (a width other than 8, 16, 24 or 32, a polynomial
    without its top term, init or xorout wider than the CRC)."""
    m = model(spec) if isinstance(spec, str) else spec
    cls = _classes.get(m)
    if cls is None:
        params = _ext.ParamSet(m.name, m.width, m.poly, m.init, m.refin, m.refout, m.xorout)
        name = identifier(m.name)
        cls = type(name, (Crc,), {
            "__module__": "lumee9.models", "__qualname__": name, "__doc__": f"The CRC {m.name}: {m}.",
            "_params": params, "model": m, "name": m.name, "digest_size": m.width // 8, "block_size": 1,
            "__slots__": (),
        })
        _classes[m] = cls
    return cls


def new(spec: Union[str, Model], data: Bytes = b"") -> Crc:
    """A CRC object for a model, by name or as a Model, that has taken in data:
    new("CRC-32/ISO-HDLC", b"123456789").hexdigest() gives "cbf43926"."""
    return crc_class(spec)(data)
