"""The fixed CRCs over bit runs: destination bytes, placement into a caller's
buffer, and the checks that keep the library inside the buffers."""

import unittest

import lumee9

try:
    import numpy
except ImportError:
    numpy = None

DIGITS = b"123456789"
FIXED = (lumee9.crc16, lumee9.crc24a, lumee9.crc24b, lumee9.crc24c)


def hex_bytes(text):
    return bytes.fromhex(text)


class DestinationBytes(unittest.TestCase):
    def test_the_check_string_placed_at_several_offsets(self):
        # dst_bit_offset: CRC16 | CRC24A | CRC24B | CRC24C, from a zeroed destination
        cases = {
            0: ("67 98", "03 e7 cd", "52 ef 23", "79 82 f4"),
            4: ("70 86 09", "30 70 de 0c", "20 f5 3e 02", "90 27 48 0f"),
            7: ("80 33 4c", "80 81 f3 66", "00 a9 f7 11", "80 3c 41 7a"),
            8: ("00 67 98", "00 03 e7 cd", "00 52 ef 23", "00 79 82 f4"),
            36: ("70 86 09", "30 70 de 0c", "20 f5 3e 02", "90 27 48 0f"),
        }
        for offset, expected in cases.items():
            for fixed, text in zip(FIXED, expected):
                with self.subTest(crc=fixed.name, dst_bit_offset=offset):
                    self.assertEqual(fixed.bits(DIGITS, 72, dst_bit_offset=offset), hex_bytes(text))

    def test_source_offsets_and_partial_bytes(self):
        # (source, bit_len, src_bit_offset): CRC values CRC16 | CRC24A | CRC24B | CRC24C
        cases = [
            (DIGITS, 72, 3, (0x0D29, 0x30990F, 0x2AEF50, 0xE715E0)),
            (b"\xff", 4, 0, (0xF1F1, 0x3EFE2E, 0x0003DE, 0x425B81)),
            (b"\xff", 6, 3, (0xB72D, 0x681E59, 0x800E51, 0xA6C876)),
            (b"\xff\xff", 9, 0, (0xE3C1, 0x58F527, 0xBE3E63, 0x54991F)),
            (b"\xff\xff\xaa", 16, 8, (0x1F10, 0xDD8538, 0x003E3E, 0x7AF4F4)),
            (b"\x01", 8, 1, (0, 0, 0, 0)),
        ]
        for source, bit_len, offset, values in cases:
            for fixed, value in zip(FIXED, values):
                with self.subTest(crc=fixed.name, source=source, bit_len=bit_len, src_bit_offset=offset):
                    placed = fixed.bits(source, bit_len, src_bit_offset=offset)
                    self.assertEqual(int.from_bytes(placed, "little"), value)

    def test_whole_bytes_agree_with_the_byte_crc(self):
        message = bytes(range(200))
        for fixed in FIXED:
            with self.subTest(crc=fixed.name):
                self.assertEqual(fixed.bits(message, 8 * len(message)), fixed(message).to_bytes(fixed.width // 8, "little"))


class IntoCallersBuffer(unittest.TestCase):
    def test_ors_the_edge_bytes_and_keeps_the_rest(self):
        frame = bytearray(b"\xff" * 6)
        lumee9.crc24a.bits_into(DIGITS, 72, frame, dst_bit_offset=4)
        self.assertEqual(frame, hex_bytes("ff 70 de ff ff ff"))

    def test_a_memoryview_slice_places_the_crc_further_on(self):
        frame = bytearray(8)
        lumee9.crc24c.bits_into(DIGITS, 72, memoryview(frame)[3:], dst_bit_offset=4)
        self.assertEqual(frame, hex_bytes("00 00 00 90 27 48 0f 00"))

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_numpy_source_and_destination(self):
        frame = numpy.zeros(4, dtype=numpy.uint8)
        lumee9.crc16.bits_into(numpy.frombuffer(DIGITS, dtype=numpy.uint8), 72, frame)
        self.assertEqual(frame.tobytes(), hex_bytes("67 98 00 00"))

    def test_buffers_too_short_for_the_call_are_refused_untouched(self):
        # A call reads ceil(bit_len / 8) source bytes and writes k bytes, k + 1 at any nonzero offset:
        # a multiple of 32 places the CRC like offset 0 but still ORs the byte after it.
        cases = [  # (source, bit_len, destination size, dst_bit_offset)
            (DIGITS, 80, 3, 0),
            (DIGITS, 72, 2, 0),
            (DIGITS, 72, 3, 4),
            (DIGITS, 72, 3, 32),
            (DIGITS, 72, 3, 64),
            (DIGITS[:8], 71, 4, 0),
            (DIGITS[:8], 65, 4, 0),
        ]
        for source, bit_len, size, offset in cases:
            frame = bytearray(b"\xee" * size)
            with self.subTest(bit_len=bit_len, size=size, offset=offset):
                with self.assertRaises(ValueError):
                    lumee9.crc24b.bits_into(source, bit_len, frame, dst_bit_offset=offset)
                self.assertEqual(frame, b"\xee" * size)
        with self.assertRaises(ValueError):
            lumee9.crc24b.bits(DIGITS[:8], 71)

    def test_buffers_of_just_the_size_needed_are_taken(self):
        cases = [  # (source, bit_len, destination size, dst_bit_offset)
            (DIGITS, 72, 3, 0),
            (DIGITS, 72, 4, 4),
            (DIGITS, 72, 4, 32),
            (DIGITS[:8], 64, 3, 0),
            (DIGITS[:8], 57, 4, 8),
        ]
        for source, bit_len, size, offset in cases:
            frame = bytearray(size)
            with self.subTest(bit_len=bit_len, size=size, offset=offset):
                lumee9.crc24b.bits_into(source, bit_len, frame, dst_bit_offset=offset)
                self.assertEqual(frame, lumee9.crc24b.bits(source, bit_len, dst_bit_offset=offset))

    def test_read_only_destinations_are_refused(self):
        with self.assertRaises(BufferError):
            lumee9.crc16.bits_into(DIGITS, 72, bytes(4))


class Errors(unittest.TestCase):
    def test_rejected_calls_raise_and_write_nothing(self):
        cases = [  # (source, bit_len, src_bit_offset, dst_bit_offset, status)
            (DIGITS, 0, 0, 0, -6),
            (DIGITS, 0, -1, 0, -6),
            (DIGITS, 8, -1, 0, -32),
            (DIGITS, 8, 0, -1, -32),
            (DIGITS, 8, 0, 9, -32),
        ]
        for source, bit_len, src_offset, dst_offset, status in cases:
            frame = bytearray(b"\xee" * 4)
            with self.subTest(bit_len=bit_len, src=src_offset, dst=dst_offset):
                with self.assertRaises(lumee9.LumError) as caught:
                    lumee9.crc24a.bits_into(source, bit_len, frame, src_bit_offset=src_offset, dst_bit_offset=dst_offset)
                self.assertEqual(caught.exception.status, status)
                self.assertEqual(frame, b"\xee" * 4)

    def test_bad_types_and_the_crc_without_a_bit_export(self):
        with self.assertRaises(TypeError):
            lumee9.crc16.bits(None, 8)
        with self.assertRaises(TypeError):
            lumee9.crc16.bits(DIGITS, "8")
        with self.assertRaises(NotImplementedError):
            lumee9.gcrc16.bits(DIGITS, 72)

    def test_values_beyond_int32_are_refused_before_the_call(self):
        for arguments in ({"bit_len": 2**31}, {"bit_len": 8, "src_bit_offset": 2**31}):
            with self.subTest(**arguments), self.assertRaises(OverflowError):
                lumee9.crc16.bits(DIGITS, **arguments)


if __name__ == "__main__":
    unittest.main()
