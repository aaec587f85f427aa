"""3GPP bit arrays: attach() and check() over numpy rows of 0/1 of any length,
on the fixed CRCs and on the model classes (38.212's six CRCs by the
catalogue's names among them), against the bitwise model of TS 38.212 section
5.1 and published check values."""

import unittest

import lumee9
from reference import parity_bits

try:
    import numpy
except ImportError:
    numpy = None

# 3GPP's CRC16 and the library's, CRC24A, CRC24B, CRC24C: liblumee9's fixed CRCs.
FIXED_CRCS = (lumee9.gcrc16, lumee9.crc16, lumee9.crc24a, lumee9.crc24b, lumee9.crc24c)
# 38.212's six CRCs by the catalogue's names, and models whose register does not start at 0
# (CRC-5/EPC-C1G2, CRC-16/IBM-3740) or whose codewords do not have the CRC 0 (CRC-16/GSM's xorout).
NR_NAMES = ("CRC-6/NR", "CRC-11/NR", "CRC-16/NR", "CRC-24/NR-A", "CRC-24/NR-B", "CRC-24/NR-C")
OTHER_MSB_FIRST = ("CRC-5/EPC-C1G2", "CRC-16/IBM-3740", "CRC-16/GSM")
MODEL_CLASSES = tuple(lumee9.crc_class(name) for name in NR_NAMES + OTHER_MSB_FIRST)


class BitCrc:
    """What attaches and checks, with the parameters the bitwise model takes."""

    def __init__(self, crc):
        self.crc = crc
        model = crc.model if isinstance(crc, type) else lumee9.model(crc.name)
        self.name, self.width, self.poly, self.init, self.xorout = (model.name, model.width, model.poly, model.init,
                                                                    model.xorout)

    def parity(self, bits):
        return parity_bits(bits, self.width, self.poly, self.init, self.xorout)


BIT_CRCS = tuple(BitCrc(crc) for crc in FIXED_CRCS + MODEL_CLASSES)


def digits_bits():
    return numpy.unpackbits(numpy.frombuffer(b"123456789", dtype=numpy.uint8))


def as_bits(value, width):
    return [(value >> (width - 1 - j)) & 1 for j in range(width)]


@unittest.skipIf(numpy is None, "numpy is not installed")
class AgainstTheBitwiseModel(unittest.TestCase):
    def test_every_length_from_1_to_300(self):
        rng = numpy.random.default_rng(38212)
        for length in range(1, 301):
            rows = rng.integers(0, 2, size=(3, length), dtype=numpy.uint8)
            for bit_crc in BIT_CRCS:
                with self.subTest(crc=bit_crc.name, A=length):
                    attached = bit_crc.crc.attach(rows)
                    self.assertEqual(attached.shape, (3, length + bit_crc.width))
                    self.assertTrue((attached[:, :length] == rows).all())
                    for row, out in zip(rows, attached):
                        self.assertEqual(out[length:].tolist(), bit_crc.parity(row.tolist()))
                    self.assertEqual(bit_crc.crc.check(attached).tolist(), [True] * 3)

    def test_any_flipped_bit_fails_the_check(self):
        rng = numpy.random.default_rng(5)
        for bit_crc in BIT_CRCS:
            attached = bit_crc.crc.attach(rng.integers(0, 2, size=100, dtype=numpy.uint8))
            flipped = numpy.repeat(attached[numpy.newaxis], attached.size, axis=0)
            flipped[numpy.arange(attached.size), numpy.arange(attached.size)] ^= 1
            with self.subTest(crc=bit_crc.name):
                self.assertFalse(bit_crc.crc.check(flipped).any())


@unittest.skipIf(numpy is None, "numpy is not installed")
class PublishedValues(unittest.TestCase):
    def test_the_check_string_as_72_bits(self):
        # The catalogue's CRC-16/LTE, CRC-24/LTE-A and CRC-24/LTE-B are 38.212's gCRC16, gCRC24A and
        # gCRC24B; CRC24C and the library's CRC16 carry the library's published check values.
        expected = {
            "gcrc16": lumee9.model("CRC-16/LTE").check,
            "crc24a": lumee9.model("CRC-24/LTE-A").check,
            "crc24b": lumee9.model("CRC-24/LTE-B").check,
            "crc24c": 0xF48279,
            "crc16": 0x9867,
        }
        expected.update({cls.name: cls.model.check for cls in MODEL_CLASSES})
        for bit_crc in BIT_CRCS:
            with self.subTest(crc=bit_crc.name):
                parity = bit_crc.crc.attach(digits_bits())[72:]
                self.assertEqual(parity.tolist(), as_bits(expected[bit_crc.name], bit_crc.width))

    def test_rows_that_are_not_whole_bytes(self):
        cases = [  # (bits, crc, value): four and nine one-bits, the library's published values
            ([1] * 4, lumee9.crc16, 0xF1F1), ([1] * 4, lumee9.crc24a, 0x3EFE2E), ([1] * 4, lumee9.crc24c, 0x425B81),
            ([1] * 9, lumee9.crc16, 0x2E03),
        ]
        for bits, fixed, value in cases:
            with self.subTest(crc=fixed.name, A=len(bits)):
                self.assertEqual(fixed.attach(numpy.array(bits, dtype=numpy.uint8))[len(bits):].tolist(),
                                 as_bits(value, fixed.width))


@unittest.skipIf(numpy is None, "numpy is not installed")
class Arrays(unittest.TestCase):
    def test_shapes_dtypes_and_views(self):
        rng = numpy.random.default_rng(9)
        bits = rng.integers(0, 2, size=(2, 3, 4, 57), dtype=numpy.uint8)
        attached = lumee9.crc24c.attach(bits)
        self.assertEqual(attached.shape, (2, 3, 4, 81))
        self.assertEqual(attached.dtype, numpy.uint8)
        as_bool = lumee9.crc24c.attach(bits.astype(bool))
        self.assertEqual(as_bool.dtype, numpy.bool_)
        self.assertTrue((as_bool == attached.astype(bool)).all())
        strided = lumee9.crc24c.attach(numpy.ascontiguousarray(bits[..., ::-1])[..., ::-1])
        self.assertTrue((strided == attached).all())
        self.assertEqual(lumee9.crc24c.check(attached).shape, (2, 3, 4))
        self.assertEqual(lumee9.crc24c.attach(numpy.zeros((0, 10), dtype=numpy.uint8)).shape, (0, 34))
        self.assertEqual(lumee9.crc24c.check(attached[0, 0, 0]).shape, ())

    def test_an_empty_row_gets_the_crc_of_the_empty_message_and_checks(self):
        cases = [(lumee9.crc24a, 24, [0] * 24), (lumee9.models.CRC_5_EPC_C1G2, 5, [0, 1, 0, 0, 1])]  # init 0b01001
        for crc, width, empty_crc in cases:
            with self.subTest(crc=crc.name):
                attached = crc.attach(numpy.zeros((2, 0), dtype=numpy.uint8))
                self.assertEqual(attached.tolist(), [empty_crc] * 2)
                self.assertEqual(crc.check(attached).tolist(), [True, True])
                flipped = attached.copy()
                flipped[1, width - 1] ^= 1
                self.assertEqual(crc.check(flipped).tolist(), [True, False])

    def test_lists_and_tuples_are_rows_like_arrays(self):
        rng = numpy.random.default_rng(3)
        rows = rng.integers(0, 2, size=(3, 13), dtype=numpy.uint8)
        expected = lumee9.crc24b.attach(rows)
        cases = [  # (bits, expected attach() result)
            (rows.tolist(), expected),
            (tuple(map(tuple, rows.tolist())), expected),
            (rows[0].tolist(), expected[0]),
            (tuple(rows[0].tolist()), expected[0]),
            ([bool(b) for b in rows[0]], expected[0].astype(bool)),
            ([], numpy.zeros(24, dtype=numpy.uint8)),
        ]
        for bits, attached in cases:
            with self.subTest(bits=bits):
                result = lumee9.crc24b.attach(bits)
                self.assertEqual((result.dtype, result.tolist()), (attached.dtype, attached.tolist()))
                self.assertTrue(lumee9.crc24b.check(result.tolist()).all())

    def test_a_large_batch_with_the_gil_released(self):
        rng = numpy.random.default_rng(11)
        bits = rng.integers(0, 2, size=(2000, 1056), dtype=numpy.uint8)
        attached = lumee9.crc24a.attach(bits)
        packed = numpy.packbits(bits, axis=1)  # 1056 bits are whole bytes
        self.assertEqual([int("".join(map(str, row[1056:])), 2) for row in attached[:50]],
                         [lumee9.crc24a(row) for row in packed[:50]])
        self.assertTrue(lumee9.crc24a.check(attached).all())


@unittest.skipIf(numpy is None, "numpy is not installed")
class Errors(unittest.TestCase):
    def test_bad_arrays_are_refused(self):
        cases = [  # (call, exception)
            (lambda: lumee9.crc24a.attach(numpy.array([0, 1, 2], dtype=numpy.uint8)), ValueError),
            (lambda: lumee9.crc24a.attach(numpy.array([0, 1, 1], dtype=numpy.int64)), TypeError),
            (lambda: lumee9.crc24a.attach(numpy.array([0.0, 1.0])), TypeError),
            (lambda: lumee9.crc24a.attach(numpy.uint8(1)), TypeError),
            (lambda: lumee9.crc24a.check(numpy.zeros(23, dtype=numpy.uint8)), ValueError),
            (lambda: lumee9.crc16.check(numpy.array([[0, 3] * 20], dtype=numpy.uint8)), ValueError),
            # Values a conversion to uint8 would wrap to 0 or 1 are not bits either.
            (lambda: lumee9.crc24a.attach([0, 1, 256]), ValueError),
            (lambda: lumee9.crc24a.attach((1, 257)), ValueError),
            (lambda: lumee9.crc24a.attach([0, -255]), ValueError),
            (lambda: lumee9.crc24a.attach([0.0, 1.0]), TypeError),
            (lambda: lumee9.crc24a.attach([[0, 1], [1]]), ValueError),
            (lambda: lumee9.models.CRC_6_NR.check(numpy.zeros(5, dtype=numpy.uint8)), ValueError),
            (lambda: lumee9.models.CRC_11_NR.attach([0, 1, 2]), ValueError),
            # Bit arrays are MSB-first: reflected and crossed models have no bit order for them.
            (lambda: lumee9.models.CRC_32_ISO_HDLC.attach([0, 1]), ValueError),
            (lambda: lumee9.models.CRC_12_UMTS.check(numpy.zeros(20, dtype=numpy.uint8)), ValueError),
            (lambda: lumee9.models.CRC_82_DARC.attach([1]), ValueError),
            (lambda: lumee9.Crc.attach([1]), TypeError),
        ]
        for index, (call, exception) in enumerate(cases):
            with self.subTest(case=index), self.assertRaises(exception):
                call()


if __name__ == "__main__":
    unittest.main()
