"""CRC models by name (the catalogue's, the library's own, or any parameter set)
and a hashlib-style class for each, computed by liblumcrc."""

from __future__ import annotations

import re
from typing import TYPE_CHECKING, Any, NamedTuple, Optional, Union

from . import _ext
from ._ext import Crc, ParamSet

if TYPE_CHECKING:
    from ._ext import Bytes


class Model(NamedTuple):
    """A CRC in the usual parametrised form: an MSB-first register of width bits
    started at init; refin takes each byte least significant bit first, refout
    reflects the register before the final XOR with xorout. check is the CRC of
    b"123456789", residue the register after an error-free codeword."""

    name: str
    width: int
    poly: int  # top term included; a poly without it means the same polynomial
    init: int = 0
    refin: bool = False
    refout: bool = False
    xorout: int = 0
    check: Optional[int] = None
    residue: Optional[int] = None
    aliases: tuple[str, ...] = ()

    def parameters(self) -> tuple[int, int, int, bool, bool, int]:
        """(width, poly without its top term, init, refin, refout, xorout): what the CRC depends on."""
        poly = self.poly ^ (1 << self.width) if self.poly >> self.width == 1 else self.poly
        return self.width, poly, self.init, bool(self.refin), bool(self.refout), self.xorout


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
        Model(name, width, poly | 1 << width, init, refin, refout, xorout, check, residue,
              tuple(a for a in aliases.split(",") if a))
        for name, aliases, width, poly, init, refin, refout, xorout, check, residue in _ext.catalogue()
    )


# Every model of liblumcrc's catalogue, widths 3 to 82 in both bit orders, in its order.
catalogue: tuple[Model, ...] = _catalogue()
# The library's own names, whose models are not the catalogue's.
own_names: dict[str, Model] = {m.name: m for m in library_models}

# One ParamSet per model: the catalogue's filled by name on first use (CRC-82/DARC
# has no parameter form), the rest by parameters when made, which checks them.
_SETS: dict[Model, ParamSet] = {m: ParamSet.from_catalogue(i, m) for i, m in enumerate(catalogue)}
_BY_PARAMETERS: dict[tuple[int, int, int, bool, bool, int], Model] = {m.parameters(): m for m in catalogue}


def _names() -> dict[str, ParamSet]:
    """Every name and alias as written and in lowercase, to its model's ParamSet;
    a library model's name before a catalogue alias that spells it too (GCRC16)."""
    names: dict[str, ParamSet] = {}
    for m in catalogue:
        for name in (m.name, *m.aliases):
            names.setdefault(name, _SETS[m])
            names.setdefault(name.lower(), _SETS[m])
    for m in library_models:
        _SETS[m] = ParamSet(m, *m.parameters())
        for name in (m.name, m.name.lower(), m.name.upper()):
            names[name] = _SETS[m]
    return names


# The one dict a name goes through, any spelling: lumee9.new() looks here first, in C.
_NAMES = _names()


def _nearest(name: str, count: int) -> list[str]:
    """Up to count names or aliases nearest to name in any case, nearest first."""
    import difflib  # for a misspelt name only: it would add 0.7 ms to every import

    spellings: dict[str, str] = {}
    for m in (*library_models, *catalogue):
        for spelling in (m.name, *m.aliases):
            spellings.setdefault(spelling.lower(), spelling)
    return [spellings[s] for s in difflib.get_close_matches(name.lower(), spellings, n=count, cutoff=0)]


def _param_set(spec: Union[str, Model, None], parameters: dict[str, Any]) -> ParamSet:
    """The ParamSet of a name, a Model or keyword parameters. KeyError for an unknown
    name (with the nearest ones), ValueError for parameters liblumcrc refuses."""
    if parameters:
        if spec is not None:
            raise TypeError("a name or a Model, or parameters by keyword, not both")
        spec = _model_of_parameters(**parameters)
    if isinstance(spec, str):
        found = _NAMES.get(spec) or _NAMES.get(spec.lower())
        if found is None:
            nearest = ", ".join(_nearest(spec, 3))
            raise KeyError(f"no CRC model is named {spec!r}; the nearest are {nearest}")
        return found
    if not isinstance(spec, Model):
        raise TypeError(f"a CRC model is named by a str or given as a Model, not {type(spec).__name__}")
    found = _SETS.get(spec)
    if found is None:
        try:
            found = ParamSet(spec, *spec.parameters())
        except OverflowError as error:  # a negative value, or one beyond 64 bits
            raise ValueError(f"{spec.name}: {error}") from None
        _SETS[spec] = found
    return found


def _model_of_parameters(*, width: int, poly: int, init: int = 0, refin: bool = False, refout: bool = False,
                         xorout: int = 0) -> Model:
    """The catalogue's model of these parameters, or one named by them."""
    given = Model("", width, poly, init, bool(refin), bool(refout), xorout)
    known = _BY_PARAMETERS.get(given.parameters())
    if known is not None:
        return known
    # One spelling of the polynomial, so one name and one class: the catalogue's in the name, the top term in poly.
    _, poly, *_ = given.parameters()
    name = f"width={width} poly={poly:#x} init={init:#x} refin={bool(refin)} refout={bool(refout)} xorout={xorout:#x}"
    return given._replace(name=name, poly=poly | 1 << width if 0 <= poly < 1 << width else poly)


def model(name: str) -> Model:
    """The model of this name or alias, in any case: the library's own names
    (crc16, crc24a, crc24b, crc24c, gcrc16, t10dif, crc32-msb), or the
    catalogue's (crc32, crc32b and crc32c among its aliases). KeyError names the nearest ones."""
    return _param_set(name, {}).model


def identifier(name: str) -> str:
    """A model's name as a Python identifier: CRC-32/ISO-HDLC gives CRC_32_ISO_HDLC."""
    return re.sub(r"\W", "_", name)


def _class_of(params: ParamSet) -> type[Crc]:
    """The model's class, made once: what new() makes objects of."""
    cls: Optional[type[Crc]] = params.cls
    if cls is None:
        m: Model = params.model
        name = identifier(m.name)
        cls = type(name, (Crc,), {
            "__module__": "lumee9.models", "__qualname__": name, "__doc__": f"The CRC {m.name}: {m}.",
            "_params": params, "model": m, "name": m.name, "digest_size": (m.width + 7) // 8, "block_size": 1,
            "__slots__": (),
        })
        params.cls = cls
    return cls


def crc_class(spec: Union[str, Model, None] = None, /, **parameters: Any) -> type[Crc]:
    """The Crc subclass of a model: by name or alias in any case, as a Model, or
    by the keyword parameters width (1 to 64), poly (with or without its top
    term), init, refin, refout and xorout. One class per model, made once; the
    catalogue's for parameters that are a catalogue model's. ValueError for
    parameters liblumcrc refuses (a width outside 1 to 64, values wider than it)."""
    return _class_of(_param_set(spec, parameters))


def _new(spec: Union[str, Model, None] = None, data: Bytes = b"", **parameters: Any) -> Crc:
    """new() for what its C part does not answer at once."""
    return crc_class(spec, **parameters)(data)


_ext._set_names(_NAMES, _new)
new = _ext.new
