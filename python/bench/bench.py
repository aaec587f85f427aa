"""Measures the Python package beside zlib, binascii and, when installed,
crcmod and crccheck: a 16-byte call, 1 MiB (against liblumcrc called through
ctypes in the same process), the cost of releasing the GIL by size, and a
batch of 3GPP bit rows against a Python loop.

    PYTHONPATH=build/python /usr/bin/python3 python/bench/bench.py   # or with the wheel installed

Prints Markdown tables; every figure is the fastest of several repetitions.
"""

import binascii
import ctypes
import platform
import timeit
import zlib
from pathlib import Path

import numpy

import lumee9
from lumee9 import _ext

REPEAT = 7


def per_call(function, *args, number):
    """Seconds per call of function(*args), the fastest of REPEAT runs."""
    timer = timeit.Timer("f(*a)", globals={"f": function, "a": args})
    return min(timer.repeat(REPEAT, number)) / number


def cpu_name():
    try:
        with open("/proc/cpuinfo") as info:
            return next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        return platform.processor() or "unknown processor"


def peers():
    """(name, function of data) of the CRC packages that are installed, CRC-32/ISO-HDLC unless named."""
    found = [("binascii.crc_hqx(data, 0), CRC-16/XMODEM", lambda d: binascii.crc_hqx(d, 0))]
    try:
        import crcmod.predefined
        found.append(("crcmod.predefined.mkCrcFun('crc-32')", crcmod.predefined.mkCrcFun("crc-32")))
        found.append(("crcmod.predefined.Crc('crc-32').new(data)", crcmod.predefined.Crc("crc-32").new))
    except ImportError:
        pass
    try:
        import crccheck.crc
        found.append(("crccheck.crc.Crc32.calc(data)", crccheck.crc.Crc32.calc))
    except ImportError:
        pass
    return found


def short_calls():
    data = bytes(range(16))
    crc32 = lumee9.crc_class("CRC-32/ISO-HDLC")
    rows = [
        ("zlib.crc32(data)", zlib.crc32, data),
        ("lumee9.crc32(data), zlib's CRC", lumee9.crc32, data),
        ("lumee9.crc32(data, 1), carried on", lumee9.crc32, data, 1),
        ("lumee9.new('CRC-32/ISO-HDLC', data)", lumee9.new, "CRC-32/ISO-HDLC", data),
        ("lumee9.new('CRC-32/ISO-HDLC', data).crc_value", lambda d: lumee9.new("CRC-32/ISO-HDLC", d).crc_value, data),
        ("lumee9.new('crc-32/iso-hdlc', data), another spelling", lumee9.new, "crc-32/iso-hdlc", data),
        ("lumee9.crc24a(data)", lumee9.crc24a, data),
        ("lumee9.crc16(data)", lumee9.crc16, data),
        ("lumee9.gcrc16(data), CRC-16/XMODEM", lumee9.gcrc16, data),
        ("lumee9.crc(data, 0x104C11DB7)", lumee9.crc, data, 0x104C11DB7),
        ("CRC-32/ISO-HDLC object: cls(data).crc_value", lambda d: crc32(d).crc_value, data),
    ] + [(name, function, data) for name, function in peers()]
    base = per_call(zlib.crc32, data, number=1_000_000)
    print("| 16-byte call | ns | × zlib.crc32 |\n|---|---:|---:|")
    for name, function, *args in rows:
        seconds = per_call(function, *args, number=1_000_000)
        print(f"| `{name}` | {seconds * 1e9:.0f} | {seconds / base:.2f} |")


class Liblumcrc:
    """liblumcrc as the package loaded it, called through ctypes: the C library's rate in this process."""

    MODEL_SIZE = 2416

    def __init__(self):
        path = next(Path(lumee9.__file__).parent.glob("liblumcrc.so*"))
        self.library = ctypes.CDLL(str(path))
        self.library.lumcrc_compute.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t,
                                                ctypes.POINTER(ctypes.c_uint64)]

    def compute(self, name):
        """A function of data that computes the named model's CRC in one call."""
        record = ctypes.create_string_buffer(self.MODEL_SIZE)
        assert self.library.lumcrc_model_by_name(name.encode(), record) == 0
        crc = ctypes.c_uint64()

        def compute(data):
            self.library.lumcrc_compute(record, data, len(data), ctypes.byref(crc))
            return crc.value
        return compute


def one_mebibyte():
    data = numpy.random.default_rng(1).integers(0, 256, 1 << 20, dtype=numpy.uint8).tobytes()
    library = Liblumcrc()
    print("\n| 1 MiB, liblumcrc | from C (ctypes), GB/s | from Python, GB/s | × C |\n|---|---:|---:|---:|")
    for name, function in (("CRC-32/ISO-HDLC", lumee9.crc32), ("CRC-32/ISO-HDLC", None), ("CRC-32/ISCSI", None),
                           ("CRC-64/XZ", None), ("CRC-6/NR", None)):
        from_python = function or (lambda d, n=name: lumee9.new(n, d))
        label = "lumee9.crc32(data)" if function else f"lumee9.new('{name}', data)"
        direct = len(data) / per_call(library.compute(name), data, number=50) / 1e9
        rate = len(data) / per_call(from_python, data, number=50) / 1e9
        print(f"| `{label}` | {direct:.3g} | {rate:.3g} | {rate / direct:.3f} |")
    rows = [
        ("zlib.crc32", zlib.crc32, data),
        ("lumee9.crc24a", lumee9.crc24a, data),
        ("lumee9.crc, 0x104C11DB7", lumee9.crc, data, 0x104C11DB7),
    ]
    rows += [(name, function, data) for name, function in peers()]
    print("\n| 1 MiB | GB/s |\n|---|---:|")
    for name, function, *args in rows:
        # Pure-Python peers take seconds for one call: once is enough for them.
        number = 200 if per_call(function, *args, number=1) < 0.01 else 1
        seconds = per_call(function, *args, number=number)
        print(f"| `{name}` | {len(data) / seconds / 1e9:.3g} |")


def gil_release_cost():
    """Per-call cost of releasing the GIL, by size: the same call with the threshold at 0 and out of reach."""
    print("\n| bytes | GIL kept, ns | GIL released, ns | cost of releasing |\n|---:|---:|---:|---:|")
    default = _ext._set_gil_release_bytes(0)
    try:
        for size in (16, 256, 1024, 2048, 4096, 8192, 16384, 65536):
            data = bytes(size)
            number = max(20_000, 4_000_000 // size)
            _ext._set_gil_release_bytes(1 << 62)
            kept = per_call(lumee9.crc24a, data, number=number)
            _ext._set_gil_release_bytes(0)
            released = per_call(lumee9.crc24a, data, number=number)
            print(f"| {size} | {kept * 1e9:.0f} | {released * 1e9:.0f} | {(released - kept) / kept:+.1%} |")
    finally:
        _ext._set_gil_release_bytes(default)
    print(f"\nThe package releases the GIL from {default} bytes on.")


def python_loop_attach(bits):
    """What a caller writes without attach(): each row packed and passed to the one-shot CRC."""
    length = bits.shape[1]
    pad = numpy.zeros((-length) % 8, dtype=numpy.uint8)  # leading zeros leave the CRC as it is
    shifts = numpy.arange(23, -1, -1)
    out = numpy.empty((bits.shape[0], length + 24), dtype=numpy.uint8)
    for i, row in enumerate(bits):
        crc = lumee9.crc24a(numpy.packbits(numpy.concatenate((pad, row))))
        out[i, :length] = row
        out[i, length:] = (crc >> shifts) & 1
    return out


def bit_rows():
    bits = numpy.random.default_rng(2).integers(0, 2, size=(100_000, 1056), dtype=numpy.uint8)
    attach = min(timeit.repeat(lambda: lumee9.crc24a.attach(bits), number=1, repeat=REPEAT))
    attached = lumee9.crc24a.attach(bits)
    check = min(timeit.repeat(lambda: lumee9.crc24a.check(attached), number=1, repeat=REPEAT))
    loop = min(timeit.repeat(lambda: python_loop_attach(bits), number=1, repeat=3))
    assert (python_loop_attach(bits[:100]) == attached[:100]).all()
    print("\n| 100,000 rows of 1,056 bits, CRC24A | ms | × the loop |\n|---|---:|---:|")
    print(f"| Python loop: `numpy.packbits` and `lumee9.crc24a` per row | {loop * 1e3:.0f} | 1.0 |")
    print(f"| `lumee9.crc24a.attach(bits)` | {attach * 1e3:.1f} | {loop / attach:.0f} |")
    print(f"| `lumee9.crc24a.check(attached)` | {check * 1e3:.1f} | {loop / check:.0f} |")
    # The model classes: CRC-24/NR-A through liblumee9 as above, CRC-6/NR and CRC-11/NR through liblumcrc.
    print("\n| 100,000 rows of 1,056 bits, a model class | attach, ms | check, ms |\n|---|---:|---:|")
    for name in ("CRC-24/NR-A", "CRC-11/NR", "CRC-6/NR"):
        cls = lumee9.crc_class(name)
        attach = min(timeit.repeat(lambda: cls.attach(bits), number=1, repeat=REPEAT))
        attached = cls.attach(bits)
        check = min(timeit.repeat(lambda: cls.check(attached), number=1, repeat=REPEAT))
        print(f"| `lumee9.crc_class('{name}').attach` / `.check` | {attach * 1e3:.1f} | {check * 1e3:.1f} |")


if __name__ == "__main__":
    print(f"lumee9 {lumee9.__version__}, Python {platform.python_version()}, numpy {numpy.__version__}, {cpu_name()}\n")
    short_calls()
    one_mebibyte()
    gil_release_cost()
    bit_rows()
