"""Direct access to the memory of any object with the buffer protocol:
bytes, bytearray, memoryview, array.array, mmap, numpy arrays."""

import contextlib
import ctypes

_PYBUF_SIMPLE = 0  # contiguous bytes, no format: what a CRC reads
_PYBUF_WRITABLE = 1


class _PyBuffer(ctypes.Structure):
    # Py_buffer, part of the stable ABI.
    _fields_ = [
        ("buf", ctypes.c_void_p),
        ("obj", ctypes.c_void_p),
        ("len", ctypes.c_ssize_t),
        ("itemsize", ctypes.c_ssize_t),
        ("readonly", ctypes.c_int),
        ("ndim", ctypes.c_int),
        ("format", ctypes.c_char_p),
        ("shape", ctypes.c_void_p),
        ("strides", ctypes.c_void_p),
        ("suboffsets", ctypes.c_void_p),
        ("internal", ctypes.c_void_p),
    ]


_get_buffer = ctypes.pythonapi.PyObject_GetBuffer
_get_buffer.argtypes = [ctypes.py_object, ctypes.POINTER(_PyBuffer), ctypes.c_int]
_get_buffer.restype = ctypes.c_int
_release_buffer = ctypes.pythonapi.PyBuffer_Release
_release_buffer.argtypes = [ctypes.POINTER(_PyBuffer)]
_release_buffer.restype = None


@contextlib.contextmanager
def byte_view(obj, writable=False):
    """Yields (address, size in bytes) of obj's memory, held until the block
    ends; (None, 0) for None. Raises TypeError for objects without the buffer
    protocol and BufferError for non-contiguous or (when writable) read-only
    ones. Nothing is copied."""
    if obj is None:
        yield None, 0
        return
    view = _PyBuffer()
    _get_buffer(obj, ctypes.byref(view), _PYBUF_WRITABLE if writable else _PYBUF_SIMPLE)
    try:
        yield view.buf, view.len
    finally:
        _release_buffer(ctypes.byref(view))
