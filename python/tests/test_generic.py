"""The generic CRC, its table, and the no-table warning."""

import copy
import importlib.metadata
import pickle
import unittest
import warnings

import lumee9

DIGITS = b"123456789"
COUNTING = bytes(i % 256 for i in range(1000))


class BuiltInPolynomials(unittest.TestCase):
    def test_check_string_with_init_zero_and_all_ones(self):
        cases = {  # poly: (init 0, init all ones)
            0x11023: (0x9867, 0xBF62),
            0x11021: (0x31C3, 0x29B1),
            0x18BB7: (0xD0DB, 0x8E3C),
            0x1864CFB: (0xCDE703, 0xC3A394),
            0x1800063: (0x23EF52, 0xDFF05A),
            0x1B2B117: (0xF48279, 0x4F9FD0),
            0x104C11DB7: (0x89A1897F, 0x0376E6E7),
        }
        for poly, (plain, from_ones) in cases.items():
            ones = (1 << (poly.bit_length() - 1)) - 1
            with self.subTest(poly=hex(poly)), warnings.catch_warnings():
                warnings.simplefilter("error")  # built in: never the no-table warning
                self.assertEqual(lumee9.crc(DIGITS, poly), plain)
                self.assertEqual(lumee9.crc(DIGITS, poly, init=ones), from_ones)

    def test_thousand_counting_bytes(self):
        cases = [(0x104C11DB7, 0, 0x59C095F4), (0x104C11DB7, 0xFFFFFFFF, 0xA7D7BA6B),
                 (0x1864CFB, 0, 0x001678A2), (0x11021, 0xFFFF, 0x3A35)]
        for poly, init, expected in cases:
            with self.subTest(poly=hex(poly), init=hex(init)):
                self.assertEqual(lumee9.crc(COUNTING, poly, init=init), expected)


class Tables(unittest.TestCase):
    def test_record_fields(self):
        table = lumee9.OptPoly(0x104C11DB7)
        self.assertEqual(table.poly, 0x104C11DB7)
        self.assertEqual(table.mu, 0x104D101DF)
        self.assertEqual(table.pow_mod, (
            0x490D678D, 0xF200AA66, 0x17D3315D, 0xCD8C54B5, 0xAB40B71E, 0xC053585D, 0x766F1B78, 0xD3504EC7,
            0x57A84455, 0x5395A0EA, 0x54F2D5C7, 0x34E45A63, 0x8762C1F6, 0x6AC7E7D7, 0xFCD922AF, 0x022FFCA5,
            0x9D9EE22F, 0x18516899, 0xA3DC8551))

    def test_copied_and_pickled_records_keep_their_contents(self):
        table = lumee9.OptPoly(0x1000000AF)
        for duplicate in (copy.copy(table), copy.deepcopy(table), pickle.loads(pickle.dumps(table))):
            self.assertEqual(duplicate, table)

    def test_a_stored_record_works_like_the_made_one(self):
        table = lumee9.OptPoly(0x1000000AF)
        stored = bytes(table)
        self.assertEqual(len(stored), 96)
        restored = lumee9.OptPoly.from_bytes(bytearray(stored))
        self.assertEqual(restored, table)
        self.assertEqual(lumee9.crc(COUNTING, 0x1000000AF, opt_poly=restored), 0x16EBDBA8)

    def test_a_stored_record_of_any_other_size_is_refused(self):
        # One byte short would leave the record's last byte unset, one too many would read past its end.
        stored = bytes(lumee9.OptPoly(0x1000000AF))
        for size in (0, 95, 97, 192):
            with self.subTest(size=size), self.assertRaises(ValueError):
                lumee9.OptPoly.from_bytes((stored * 2)[:size])

    def test_repr_shows_the_polynomial_and_makes_the_table_again(self):
        table = lumee9.OptPoly(0x1C867)
        self.assertEqual(repr(table), "OptPoly(0x1c867)")
        self.assertEqual(eval(repr(table), {"OptPoly": lumee9.OptPoly}), table)
        self.assertEqual(repr(lumee9.OptPoly(0x104C11DB7)), "OptPoly(0x104c11db7)")

    def test_a_table_once_made_does_not_change(self):
        # crc() reads the record with the GIL released: a record that could be made again under
        # it would give a CRC of neither polynomial.
        for table in (lumee9.OptPoly(0x1C867), lumee9.OptPoly.from_bytes(bytes(lumee9.OptPoly(0x1C867)))):
            stored = bytes(table)
            with self.assertRaises(TypeError):
                table.__init__(0x1000000AF)
            self.assertEqual(bytes(table), stored)
            self.assertEqual(lumee9.crc(DIGITS, 0x1C867, opt_poly=table), lumee9.crc(DIGITS, 0x1C867, opt_poly=lumee9.OptPoly(0x1C867)))

    def test_with_and_without_a_table_the_same_crc(self):
        for poly, expected in ((0x1000000AF, 0x16EBDBA8), (0x107, 0xD7)):
            with self.subTest(poly=hex(poly)):
                self.assertEqual(lumee9.crc(COUNTING, poly, opt_poly=lumee9.OptPoly(poly)), expected)
                with warnings.catch_warnings(record=True) as caught:
                    warnings.simplefilter("always")
                    self.assertEqual(lumee9.crc(COUNTING, poly), expected)
                self.assertEqual([type(w.message) for w in caught], [lumee9.NoTableWarning])
                self.assertEqual(caught[0].filename, __file__)  # points at the caller
                self.assertEqual(caught[0].message.status, 53)


class EmptyMessage(unittest.TestCase):
    def test_gives_init_within_the_width(self):
        cases = [(0x104C11DB7, 0xFFFFFFFF, 0xFFFFFFFF), (0x11021, 0xFFFF1234, 0x1234), (0x107, 0x1FF, 0xFF),
                 (0x1864CFB, 0, 0)]
        for poly, init, expected in cases:
            with self.subTest(poly=hex(poly)), warnings.catch_warnings():
                warnings.simplefilter("ignore", lumee9.NoTableWarning)
                self.assertEqual(lumee9.crc(b"", poly, init=init), expected)
        table = lumee9.OptPoly(0x1000000AF)
        self.assertEqual(lumee9.crc(bytearray(), 0x1000000AF, init=7, opt_poly=table), 7)

    def test_is_checked_like_any_other(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            self.assertEqual(lumee9.crc(b"", 0x1000000AF, init=5), 5)
        self.assertEqual([type(w.message) for w in caught], [lumee9.NoTableWarning])
        with self.assertRaises(lumee9.LumError) as refused:
            lumee9.crc(b"", 0x1ABCDE3, opt_poly=lumee9.OptPoly(0x1ABCDE1))
        self.assertEqual(refused.exception.status, -5)


class Errors(unittest.TestCase):
    def test_statuses_raise_lum_error(self):
        mismatched = lumee9.OptPoly(0x1ABCDE1)
        cases = [  # (call, status, name)
            (lambda: lumee9.crc(DIGITS, 0x1ABCDE3, opt_poly=mismatched), -5, "lumStatusTableMismatch"),
            (lambda: lumee9.crc(DIGITS, 0x10000B), -228, "lumStatusBadCrcWidth"),
            (lambda: lumee9.crc(b"", 0x3FF), -228, "lumStatusBadCrcWidth"),
            (lambda: lumee9.OptPoly(0x3FFFFFFFF), -228, "lumStatusBadCrcWidth"),
            (lambda: lumee9.OptPoly(0), -228, "lumStatusBadCrcWidth"),
        ]
        for call, status, name in cases:
            with self.subTest(name=name), self.assertRaises(lumee9.LumError) as caught:
                call()
            self.assertEqual((caught.exception.status, caught.exception.name), (status, name))

    def test_arguments_outside_their_c_types_are_refused(self):
        for arguments in ({"poly": -1}, {"poly": 2**64}, {"poly": 0x11021, "init": 2**32}, {"poly": 0x11021, "init": -1}):
            with self.subTest(**arguments), self.assertRaises(OverflowError):
                lumee9.crc(DIGITS, **arguments)
        with self.assertRaises(TypeError):
            lumee9.crc(DIGITS, 0x1C867, opt_poly=bytes(96))
        for call in (lambda: lumee9.crc(None, 0x104C11DB7), lambda: lumee9.crc(DIGITS), lambda: lumee9.crc(DIGITS, "7"),
                     lambda: lumee9.crc(DIGITS, 0x11021, initial=0)):
            with self.assertRaises(TypeError):
                call()


class Version(unittest.TestCase):
    def test_the_package_version_is_the_records(self):
        v = lumee9.version()
        self.assertEqual(lumee9.__version__, f"{v.major}.{v.minor}.{v.patch}")
        try:
            installed = importlib.metadata.version("lumee9")
        except importlib.metadata.PackageNotFoundError:
            self.skipTest("not installed from the wheel: no metadata to compare")
        self.assertEqual(installed, lumee9.__version__)

    def test_the_record_reads_consistently(self):
        # The values are build settings; their texts follow from the numbers.
        v = lumee9.version()
        self.assertEqual(v.version_text, f"{v.major}.{v.minor}.{v.patch} (r0x{v.revision:x})")
        self.assertTrue(v.library_name.endswith(f" ({v.target_code})"), v.library_name)
        self.assertRegex(v.build_date_text, r"^[A-Z][a-z]{2} \d{1,2} \d{4}$")


if __name__ == "__main__":
    unittest.main()
