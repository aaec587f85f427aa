"""Lists and tuples as the bit arrays that attach() and check() take."""

from typing import Any, Union

import numpy
import numpy.typing

Rows = Union[list[Any], tuple[Any, ...]]


def from_sequence(bits: Rows) -> numpy.typing.NDArray[Any]:
    """Nested lists or tuples of 0/1 as a uint8 array, or a bool array when they
    hold bools. Integers other than 0 and 1 raise ValueError here, since the
    conversion to uint8 would wrap some of them (256, -255) to a bit; values of
    other kinds are left to the caller's dtype check."""
    array = numpy.asarray(bits)
    if array.dtype == numpy.bool_:
        return array
    if array.size == 0:  # numpy takes [] as float
        return array.astype(numpy.uint8)
    if array.dtype.kind not in "iu":
        return array
    if ((array != 0) & (array != 1)).any():
        raise ValueError("bits must be 0 or 1")
    return array.astype(numpy.uint8)
