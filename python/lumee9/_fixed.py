"""The four fixed CRCs, over bytes and over bit runs."""

import ctypes

from . import _args, _generic
from ._buffer import byte_view
from ._library import lib
from ._status import LumError, check


class FixedCrc:
    """One fixed CRC: call it on a buffer for the CRC value; bits() and
    bits_into() give the CRC of a bit run as destination bytes."""

    def __init__(self, name, poly, suffix):
        self.name = name
        self.poly = poly
        self.width = poly.bit_length() - 1
        self._byte_name = f"lums{suffix}_8u"
        self._bit_name = f"lums{suffix}_1u"
        self._byte_export = getattr(lib, self._byte_name)
        self._bit_export = getattr(lib, self._bit_name)

    def __repr__(self):
        return f"<lumee9.{self.name}: poly 0x{self.poly:X}, width {self.width}>"

    def __call__(self, data):
        """The CRC of data (at least one byte), in the low width bits of an int."""
        with byte_view(data) as (address, length):
            first, *rest = _generic.pieces(address, length)
            out = ctypes.c_uint32()
            status = self._byte_export(first[0], first[1], ctypes.byref(out))
            if status < 0:
                raise LumError(status, self._byte_name)
            value = out.value
            # The byte export takes no init; the generic CRC of the same polynomial carries on.
            for piece_address, size in rest:
                value, _ = _generic.continue_crc(piece_address, size, self.poly, None, value)
        return value

    def bytes_written(self, dst_bit_offset=0):
        """Destination bytes a bit-run call writes: width / 8, one more with a nonzero offset."""
        return self.width // 8 + (1 if dst_bit_offset != 0 else 0)

    def bits(self, src, bit_len, *, src_bit_offset=0, dst_bit_offset=0):
        """The destination bytes that the CRC of a bit run leaves in a zeroed buffer."""
        dst = bytearray(self.bytes_written(dst_bit_offset))
        self.bits_into(src, bit_len, dst, src_bit_offset=src_bit_offset, dst_bit_offset=dst_bit_offset)
        return bytes(dst)

    def bits_into(self, src, bit_len, dst, *, dst_bit_offset=0, src_bit_offset=0):
        """Places the CRC of the first bit_len bits of src into the writable
        buffer dst from bit dst_bit_offset on (bit 0 being the least significant
        bit of dst[0]; the offset acts mod 32 and may be at most 8 mod 32). The
        bits of src below src_bit_offset count as zeros. Slice a memoryview to
        place the CRC further into a buffer."""
        bit_len = _args.int32(bit_len, "bit_len")
        src_bit_offset = _args.int32(src_bit_offset, "src_bit_offset")
        dst_bit_offset = _args.int32(dst_bit_offset, "dst_bit_offset")
        with byte_view(src) as (src_address, src_size), byte_view(dst, writable=True) as (dst_address, dst_size):
            # Calls the library rejects read and write nothing; all others must fit.
            if bit_len >= 1 and src_bit_offset >= 0 and dst_bit_offset >= 0:
                _require(src_address, src_size, (bit_len + 7) // 8, f"src for {bit_len} bits")
                _require(dst_address, dst_size, self.bytes_written(dst_bit_offset), "dst")
            status = self._bit_export(src_address, src_bit_offset, dst_address, dst_bit_offset, bit_len)
        check(status, self._bit_name)


def _require(address, size, needed, what):
    if address is not None and size < needed:
        raise ValueError(f"{what} needs {needed} bytes, the buffer has {size}")


crc16 = FixedCrc("crc16", 0x11023, "CRC16")
crc24a = FixedCrc("crc24a", 0x1864CFB, "CRC24a")
crc24b = FixedCrc("crc24b", 0x1800063, "CRC24b")
crc24c = FixedCrc("crc24c", 0x1B2B117, "CRC24c")
