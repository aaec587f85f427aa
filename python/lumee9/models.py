"""A class per CRC model, named by the model's name or alias as an identifier:
lumee9.models.CRC_32_ISO_HDLC (also CRC_32, PKZIP ...), lumee9.models.crc24a."""

from ._ext import Crc
from ._models import catalogue, crc_class, identifier, library_models

_MODELS = {identifier(name): m for m in library_models + catalogue for name in (m.name, *m.aliases)}


def __getattr__(name: str) -> type[Crc]:
    try:
        return crc_class(_MODELS[name])
    except KeyError:
        raise AttributeError(f"lumee9.models has no CRC model {name!r}") from None


def __dir__() -> list[str]:
    return sorted(_MODELS)
