"""The library's status values, the error they raise and the warning."""

import enum


class Status(enum.IntEnum):
    """LumStatus values; c_name gives the header's name (lumStatusBadLength)."""

    OK = 0
    TABLE_MISMATCH = -5
    BAD_LENGTH = -6
    NULL_POINTER = -8
    BAD_OFFSET = -32
    BAD_CRC_WIDTH = -228
    NO_TABLE_WARNING = 53

    @property
    def c_name(self) -> str:
        return "lumStatus" + "".join(word.capitalize() for word in self.name.split("_"))


def status_name(value: int) -> str:
    """The header's name of a status value, or "unknown status"."""
    try:
        return Status(value).c_name
    except ValueError:
        return "unknown status"


class LumError(Exception):
    """A negative status: status is its value, name its header name."""

    def __init__(self, status: int, function: str) -> None:
        self.status = int(status)
        self.name = status_name(status)
        self.function = function
        super().__init__(f"{function}: {self.name} ({self.status})")


class NoTableWarning(UserWarning):
    """lumsCRC_8u computed the CRC without a table (+53): it is right but slow;
    pass an OptPoly made once for the polynomial."""

    status = int(Status.NO_TABLE_WARNING)
    name = Status.NO_TABLE_WARNING.c_name
