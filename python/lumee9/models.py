"""A class per CRC model, named by the model's name or alias as an identifier:
lumee9.models.CRC_32_ISO_HDLC (also CRC_32, PKZIP, crc32 ...), lumee9.models.crc24a."""

from ._ext import Crc
from ._models import catalogue, crc_class, identifier, own_names

_MODELS = {
    **{identifier(name): m for m in catalogue for name in (m.name, *m.aliases)},
    **{identifier(name): m for name, m in own_names.items()},
}


def __getattr__(name: str) -> type[Crc]:
    try:
        return crc_class(_MODELS[name])
    except KeyError:
        raise AttributeError(f"lumee9.models has no CRC model {name!r}") from None


def __dir__() -> list[str]:
    return sorted(_MODELS)
