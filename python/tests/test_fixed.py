"""The fixed CRCs over byte buffers: values, every kind of buffer, errors."""

import array
import mmap
import random
import unittest
from unittest import mock

import lumee9
from lumee9 import _generic

try:
    import numpy
except ImportError:
    numpy = None

DIGITS = b"123456789"
FIXED = (lumee9.crc16, lumee9.crc24a, lumee9.crc24b, lumee9.crc24c)
# CRC16 | CRC24A | CRC24B | CRC24C
CHECK = (0x9867, 0xCDE703, 0x23EF52, 0xF48279)
ONE_BYTE_FF = (0x1F10, 0xDD8538, 0x003E3E, 0x7AF4F4)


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

    def test_long_buffers_continue_through_the_generic_crc(self):
        # Buffers beyond the int32 length go in pieces; small pieces show the seams.
        message = random.Random(9).randbytes(1000)
        for fixed in FIXED:
            whole = fixed(message)
            for longest in (1, 7, 999):
                with self.subTest(crc=fixed.name, piece=longest), mock.patch.object(_generic, "_LONGEST_CALL", longest):
                    self.assertEqual(fixed(message), whole)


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
    def test_statuses_raise_lum_error_with_value_and_name(self):
        cases = ((b"", -6, "lumStatusBadLength"), (None, -8, "lumStatusNullPointer"))
        for fixed in FIXED:
            for data, status, name in cases:
                with self.subTest(crc=fixed.name, data=data), self.assertRaises(lumee9.LumError) as caught:
                    fixed(data)
                self.assertEqual((caught.exception.status, caught.exception.name), (status, name))
                self.assertIn(name, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
