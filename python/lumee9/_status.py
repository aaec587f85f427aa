"""The library's status values, the error they raise and the warning."""

import enum
import warnings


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
    def c_name(self):
        return "lumStatus" + "".join(word.capitalize() for word in self.name.split("_"))


def status_name(value):
    """The header's name of a status value, or "unknown status"."""
    try:
        return Status(value).c_name
    except ValueError:
        return "unknown status"


class LumError(Exception):
    """A negative status: status is its value, name its header name."""

    def __init__(self, status, function):
        self.status = int(status)
        self.name = status_name(status)
        self.function = function
        super().__init__(f"{function}: {self.name} ({self.status})")


class NoTableWarning(UserWarning):
    """lumsCRC_8u computed the CRC without a table (+53): it is right but slow;
    pass an OptPoly made once for the polynomial."""

    status = int(Status.NO_TABLE_WARNING)
    name = Status.NO_TABLE_WARNING.c_name


def check(status, function, stacklevel=3):
    """Raises LumError for a negative status and issues the warning for +53;
    stacklevel 3 points the warning at the caller of the binding's function."""
    if status < 0:
        raise LumError(status, function)
    if status == Status.NO_TABLE_WARNING:
        warnings.warn(NoTableWarning(f"{function}: {NoTableWarning.name} ({status}), no table passed"),
                      stacklevel=stacklevel)
