"""Integer arguments checked against the C types they are passed as, which
ctypes would otherwise wrap silently."""

import operator


def _ranged(value, what, low, high):
    value = operator.index(value)
    if not low <= value <= high:
        raise OverflowError(f"{what} = {value} is outside {low}..{high}")
    return value


def int32(value, what):
    return _ranged(value, what, -(2**31), 2**31 - 1)


def uint32(value, what):
    return _ranged(value, what, 0, 2**32 - 1)


def uint64(value, what):
    return _ranged(value, what, 0, 2**64 - 1)
