"""The fixed CRCs over byte buffers: values, every kind of buffer, errors."""

import array
import mmap
import random
import unittest

import lumee9

try:
    import numpy
except ImportError:
    numpy = None

DIGITS = b"123456789"
FIXED = (lumee9.crc16, lumee9.crc24a, lumee9.crc24b, lumee9.crc24c, lumee9.gcrc16, lumee9.t10dif)
# CRC16 | CRC24A | CRC24B | CRC24C | 3GPP's CRC16 | CRC-16/T10-DIF
CHECK = (0x9867, 0xCDE703, 0x23EF52, 0xF48279, 0x31C3, 0xD0DB)
ONE_BYTE_FF = (0x1F10, 0xDD8538, 0x003E3E, 0x7AF4F4, 0x1EF0, 0x55B3)


class Values(unittest.TestCase):
    def test_published_values(self):
        for message, expected in ((DIGITS, CHECK), (b"\xff", ONE_BYTE_FF)):
            for fixed, value in zip(FIXED, expected):
                with self.subTest(crc=fixed.name, message=message):
                    self.assertEqual(fixed(message), value)

    def test_message_followed_by_its_crc_gives_zero(self):
        message = random.Random(5).randbytes(1000)
        for fixed in FIXED:
            crc = fixed(message)
            with self.subTest(crc=fixed.name):
                self.assertEqual(fixed(message + crc.to_bytes(fixed.width // 8, "big")), 0)

    def test_the_empty_message_has_crc_zero(self):
        for fixed in FIXED:
            for empty in (b"", bytearray(), memoryview(DIGITS)[:0]):
                with self.subTest(crc=fixed.name, kind=type(empty).__name__):
                    self.assertEqual(fixed(empty), 0)


class LongBuffers(unittest.TestCase):
    def test_buffers_beyond_the_int32_length_carry_the_crc_across_the_seam(self):
        # A CRC started at 0 ignores leading zeros: the CRC of the whole mapping is that of its
        # nonzero bytes, which straddle the first piece's end. Untouched pages cost no memory.
        seam = 2**31 - 1
        tail = random.Random(6).randbytes(64)
        with mmap.mmap(-1, seam + 32) as mapped:
            mapped[seam - 32:] = tail
            for fixed in FIXED:
                with self.subTest(crc=fixed.name):
                    self.assertEqual(fixed(mapped), fixed(tail))
            self.assertEqual(lumee9.crc(mapped, 0x1000000AF, opt_poly=lumee9.OptPoly(0x1000000AF)),
                             lumee9.crc(tail, 0x1000000AF, opt_poly=lumee9.OptPoly(0x1000000AF)))
            # With an init the zeros count; the object's pieces and crc()'s end at other places.
            self.assertEqual(lumee9.new("CRC-32/MPEG-2", mapped).crc_value,
                             lumee9.crc(mapped, 0x104C11DB7, init=0xFFFFFFFF))


class Buffers(unittest.TestCase):
    def test_every_kind_of_buffer_gives_the_same_crc(self):
        buffers = {
            "bytes": DIGITS,
            "bytearray": bytearray(DIGITS),
            "memoryview slice": memoryview(b"xx" + DIGITS + b"yy")[2:-2],
            "array.array": array.array("B", DIGITS),
        }
        with mmap.mmap(-1, len(DIGITS)) as mapped:
            mapped.write(DIGITS)
            buffers["mmap"] = mapped
            for kind, buffer in buffers.items():
                for fixed, value in zip(FIXED, CHECK):
                    with self.subTest(kind=kind, crc=fixed.name):
                        self.assertEqual(fixed(buffer), value)

    def test_multibyte_items_are_taken_as_their_bytes_in_memory(self):
        words = array.array("I", [0x34333231, 0x38373635])
        self.assertEqual(lumee9.crc24a(words), lumee9.crc24a(b"12345678"))

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_numpy_arrays(self):
        data = numpy.frombuffer(DIGITS, dtype=numpy.uint8)
        self.assertEqual(lumee9.crc24a(data), CHECK[1])
        self.assertEqual(lumee9.crc24a(numpy.arange(256, dtype=numpy.uint8)[1::1]), lumee9.crc24a(bytes(range(1, 256))))
        with self.assertRaises((BufferError, ValueError)):
            lumee9.crc24a(numpy.arange(20, dtype=numpy.uint8)[::2])

    def test_objects_without_contiguous_bytes_are_refused(self):
        with self.assertRaises(TypeError):
            lumee9.crc16("123456789")
        with self.assertRaises(BufferError):
            lumee9.crc16(memoryview(DIGITS)[::2])


class Errors(unittest.TestCase):
    def test_objects_without_bytes_are_refused(self):
        for fixed in FIXED:
            for data in (None, 123):
                with self.subTest(crc=fixed.name, data=data), self.assertRaises(TypeError):
                    fixed(data)
            with self.assertRaises(TypeError):
                fixed(DIGITS, DIGITS)


if __name__ == "__main__":
    unittest.main()
