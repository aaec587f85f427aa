"""The hashlib-style objects: every catalogue model and the library's own CRCs
through every route, the empty message, any parameter set, combining, codeword
checks, Debian's crccheck and crcmod beside them, and their errors."""

import copy
import hashlib
import os
import pickle
import random
import threading
import unittest
import zlib

import lumee9
import lumee9.models
from reference import model_crc, model_residue, reflect

try:
    import numpy
except ImportError:
    numpy = None
try:
    import crccheck.crc
    import crcmod
except ImportError:
    crccheck = crcmod = None

DIGITS = b"123456789"
ALL_MODELS = lumee9.library_models + lumee9.catalogue
# combine() and check_codeword() take widths 1 to 64: all but CRC-82/DARC.
NARROW = [m for m in ALL_MODELS if m.width <= 64]
FIXED = [value for value in vars(lumee9).values() if isinstance(value, lumee9.FixedCrc)]
# Both bit orders, widths that are not whole bytes, the crossed CRC-12/UMTS, the 64-bit and the 82-bit models.
PEER_SAMPLE = ("CRC-3/ROHC", "CRC-5/USB", "CRC-6/NR", "CRC-7/MMC", "CRC-11/NR", "CRC-12/UMTS", "CRC-14/DARC",
               "CRC-15/CAN", "CRC-16/MODBUS", "CRC-16/XMODEM", "CRC-17/CAN-FD", "CRC-21/CAN-FD", "CRC-24/NR-C",
               "CRC-30/CDMA", "CRC-31/PHILIPS", "CRC-32/ISO-HDLC", "CRC-32/ISCSI", "CRC-32/MPEG-2", "CRC-40/GSM",
               "CRC-64/XZ", "CRC-64/WE", "CRC-64/NVME", "CRC-82/DARC")


def codeword(model, message):
    """The message followed by its CRC in ceil(width / 8) bytes, as check_codeword()
    takes it: big-endian for MSB-first models, little-endian for reflected ones."""
    crc = lumee9.new(model, message).crc_value
    return message + crc.to_bytes((model.width + 7) // 8, "little" if model.refin else "big")


def random_messages(rng, count):
    """Random bytes of random lengths, short ones likelier."""
    return [rng.randbytes(rng.choice((rng.randrange(17), rng.randrange(2000)))) for _ in range(count)]


class EveryModel(unittest.TestCase):
    def test_the_catalogue_is_complete(self):
        self.assertEqual(len(lumee9.catalogue), 116)
        self.assertEqual((min(m.width for m in lumee9.catalogue), max(m.width for m in lumee9.catalogue)), (3, 82))
        self.assertEqual({m.refin for m in lumee9.catalogue}, {False, True})
        nr = [  # 38.212's six CRCs by the catalogue's names: (name, width, polynomial with its top term)
            ("CRC-6/NR", 6, 0x61), ("CRC-11/NR", 11, 0xE21), ("CRC-16/NR", 16, 0x11021),
            ("CRC-24/NR-A", 24, 0x1864CFB), ("CRC-24/NR-B", 24, 0x1800063), ("CRC-24/NR-C", 24, 0x1B2B117),
        ]
        for name, width, poly in nr:
            with self.subTest(name=name):
                found = lumee9.model(name)
                self.assertEqual((found.width, found.poly, found.init, found.refin, found.xorout),
                                 (width, poly, 0, False, 0))

    def test_check_value_in_one_piece_split_at_every_byte_and_copied(self):
        for model in ALL_MODELS:
            with self.subTest(model=model.name):
                self.assertEqual(lumee9.new(model.name, DIGITS).crc_value, model.check)
                for cut in range(len(DIGITS) + 1):
                    crc = lumee9.new(model.name, DIGITS[:cut])
                    fork = crc.copy()
                    crc.update(DIGITS[cut:])
                    self.assertEqual(crc.crc_value, model.check, f"split at {cut}")
                    fork.update(DIGITS[cut:])
                    self.assertEqual(fork.crc_value, model.check, f"copy at {cut}")

    def test_check_value_through_the_one_shot_functions(self):
        # The generic CRC is liblumee9's MSB-first register of 8, 16, 24 or 32 bits: the models
        # without reflection around it, init and xorout given to it.
        for model in ALL_MODELS:
            if model.refin or model.refout or model.width not in (8, 16, 24, 32):
                continue
            with self.subTest(model=model.name):
                table = lumee9.OptPoly(model.poly)
                self.assertEqual(lumee9.crc(DIGITS, model.poly, init=model.init, opt_poly=table) ^ model.xorout,
                                 model.check)
        for fixed in FIXED:
            with self.subTest(model=fixed.name):
                self.assertEqual(fixed(DIGITS), lumee9.model(fixed.name).check)

    def test_residue_after_a_codeword(self):
        for model in ALL_MODELS:
            with self.subTest(model=model.name):
                self.assertEqual(model.residue, model_residue(model))
                if model.width % 8 == 0:  # the CRC's bytes are its bits: the register after them is the residue
                    self.assertEqual(lumee9.new(model, codeword(model, DIGITS)).crc_value ^ model.xorout,
                                     model.residue)

    def test_codewords_pass_and_a_flipped_bit_fails(self):
        rng = random.Random(27)
        for model in NARROW:
            cls = lumee9.crc_class(model)
            for message in (b"", DIGITS, rng.randbytes(100)):
                with self.subTest(model=model.name, length=len(message)):
                    word = bytearray(codeword(model, message))
                    self.assertIs(cls.check_codeword(word), True)
                    word[rng.randrange(len(word) - (model.width + 7) // 8 + 1)] ^= 1 << rng.randrange(8)
                    self.assertIs(cls.check_codeword(word), False)

    def test_the_empty_message_and_random_ones_match_the_bitwise_model(self):
        rng = random.Random(17)
        messages = [b""] + [rng.randbytes(n) for n in (1, 3, 15, 16, 17, 64, 300)]
        for model in ALL_MODELS:
            self.assertEqual(model_crc(model, DIGITS), model.check, f"the model itself, for {model.name}")
            for message in messages:
                with self.subTest(model=model.name, length=len(message)):
                    self.assertEqual(lumee9.new(model, message).crc_value, model_crc(model, message))

    def test_every_alias_in_any_case_gives_the_same_class(self):
        # A catalogue alias that is also a library model's name (GCRC16) names the library's.
        own = {m.name.lower() for m in lumee9.library_models}
        for model in lumee9.catalogue:
            cls = lumee9.crc_class(model.name)
            names = (model.name, *model.aliases)
            for alias in (a for name in names for a in (name, name.lower(), name.upper(), name.swapcase())
                          if a.lower() not in own):
                with self.subTest(model=model.name, alias=alias):
                    self.assertIs(lumee9.crc_class(alias), cls)
                    self.assertIs(type(lumee9.new(alias)), cls)
        self.assertIs(lumee9.models.PKZIP, lumee9.models.CRC_32_ISO_HDLC)
        self.assertIs(lumee9.models.GCRC6, lumee9.models.CRC_6_NR)
        self.assertIs(lumee9.models.crc24a, lumee9.crc_class("CRC24A"))

    def test_every_library_name_has_its_fixed_crc_or_model(self):
        self.assertEqual({f.name for f in FIXED}, {m.name for m in lumee9.library_models} - {"crc32-msb"})
        for model in lumee9.library_models:
            with self.subTest(name=model.name):
                self.assertIs(lumee9.model(model.name.upper()), model)

    def test_crc32_is_zlibs_and_the_msb_first_one_is_crc32_msb(self):
        cases = [  # (name, model name, check value)
            ("crc32", "CRC-32/ISO-HDLC", 0xCBF43926),
            ("CRC32", "CRC-32/ISO-HDLC", 0xCBF43926),
            ("crc32b", "CRC-32/ISO-HDLC", 0xCBF43926),
            ("crc32c", "CRC-32/ISCSI", 0xE3069283),
            ("crc32-msb", "crc32-msb", 0x89A1897F),
            ("CRC32-MSB", "crc32-msb", 0x89A1897F),
        ]
        for name, model_name, check in cases:
            with self.subTest(name=name):
                self.assertEqual(lumee9.model(name).name, model_name)
                self.assertIs(lumee9.crc_class(name), lumee9.crc_class(model_name))
                self.assertEqual(lumee9.new(name, DIGITS).crc_value, check)
        self.assertEqual(lumee9.new("crc32", DIGITS * 50).crc_value, zlib.crc32(DIGITS * 50))
        self.assertIs(lumee9.models.crc32, lumee9.models.CRC_32_ISO_HDLC)
        self.assertIs(lumee9.models.crc32_msb, lumee9.crc_class("crc32-msb"))


@unittest.skipIf(crccheck is None, "needs Debian's python3-crccheck and python3-crcmod")
class AgainstPeers(unittest.TestCase):
    def test_random_messages_in_one_piece_and_in_pieces(self):
        rng = random.Random(212)
        for name in PEER_SAMPLE:
            model = lumee9.model(name)
            width, poly, init, refin, refout, xorout = model.parameters()
            peer = crccheck.crc.Crc(width, poly, init, refin, refout, xorout)
            # crcmod's register starts at its initCrc XOR xorOut, reflected when rev.
            other = None
            if width in (8, 16, 24, 32, 64) and refin == refout:
                start = (reflect(init, width) if refin else init) ^ xorout
                other = crcmod.mkCrcFun(poly | 1 << width, initCrc=start, rev=refin, xorOut=xorout)
            for message in random_messages(rng, 8):
                with self.subTest(model=name, length=len(message)):
                    expected = peer.calc(message)
                    self.assertEqual(lumee9.new(name, message).crc_value, expected)
                    if other is not None:
                        self.assertEqual(other(message), expected)
                    crc = lumee9.new(name)
                    cuts = sorted(rng.randrange(len(message) + 1) for _ in range(3))
                    for start, end in zip([0, *cuts], [*cuts, len(message)]):
                        crc.update(message[start:end])
                    self.assertEqual(crc.crc_value, expected)


class Combine(unittest.TestCase):
    def test_the_crc_of_a_followed_by_b_for_every_model(self):
        rng = random.Random(82)
        for model in NARROW:
            cls = lumee9.crc_class(model)
            for a, b in [(DIGITS, b""), (b"", DIGITS), *zip(random_messages(rng, 3), random_messages(rng, 3))]:
                with self.subTest(model=model.name, len_a=len(a), len_b=len(b)):
                    combined = cls.combine(cls(a).crc_value, cls(b).crc_value, len(b))
                    self.assertEqual(combined, cls(a + b).crc_value)

    def test_a_long_second_part_and_keywords(self):
        cls = lumee9.models.CRC_64_NVME
        zeros = bytes(1 << 20)
        self.assertEqual(cls.combine(crc_a=cls(DIGITS).crc_value, crc_b=cls(zeros).crc_value, len_b=len(zeros)),
                         cls(DIGITS + zeros).crc_value)

    def test_values_wider_than_the_crc_and_the_wide_model_are_refused(self):
        cases = [  # (class, crc_a, crc_b, len_b, exception)
            (lumee9.models.CRC_16_MODBUS, 0x10000, 0, 1, ValueError),
            (lumee9.models.CRC_16_MODBUS, 0, 0x10000, 1, ValueError),
            (lumee9.models.CRC_6_NR, 0x40, 0, 1, ValueError),
            (lumee9.models.CRC_82_DARC, 0, 0, 1, ValueError),
            (lumee9.models.CRC_16_MODBUS, -1, 0, 1, OverflowError),
            (lumee9.models.CRC_16_MODBUS, 0, 0, "1", TypeError),
        ]
        for cls, crc_a, crc_b, len_b, exception in cases:
            with self.subTest(model=cls.name, crc_a=crc_a, crc_b=crc_b), self.assertRaises(exception):
                cls.combine(crc_a, crc_b, len_b)
        with self.assertRaises(TypeError):
            lumee9.Crc.combine(0, 0, 0)


class HashlibInterface(unittest.TestCase):
    def test_digest_hexdigest_and_attributes(self):
        cases = [  # (name, digest, hexdigest)
            ("CRC-32/ISO-HDLC", b"\xcb\xf4\x39\x26", "cbf43926"),
            ("CRC-24/OPENPGP", b"\x21\xcf\x02", "21cf02"),
            ("CRC-16/KERMIT", b"\x21\x89", "2189"),
            ("CRC-8/SMBUS", b"\xf4", "f4"),
            ("CRC-6/NR", b"\x15", "15"),
            ("CRC-12/UMTS", b"\x0d\xaf", "0daf"),
            ("CRC-64/XZ", bytes.fromhex("995dc9bbdf1939fa"), "995dc9bbdf1939fa"),
            ("CRC-82/DARC", bytes.fromhex("009ea83f625023801fd612"), "009ea83f625023801fd612"),
        ]
        for name, digest, hexdigest in cases:
            with self.subTest(name=name):
                crc = lumee9.new(name, DIGITS)
                self.assertEqual((crc.digest(), crc.hexdigest()), (digest, hexdigest))
                self.assertEqual((crc.name, crc.digest_size), (name, len(digest)))
                self.assertEqual(type(crc).model, lumee9.model(name))
                self.assertEqual(repr(crc), f"<{name} CRC object, crc_value 0x{hexdigest}>")

    def test_a_copy_goes_its_own_way(self):
        for cls in (lumee9.models.CRC_32_ISO_HDLC, lumee9.models.CRC_82_DARC):
            with self.subTest(model=cls.name):
                crc = cls(b"1234")
                fork = crc.copy()
                fork.update(b"x")
                crc.update(b"56789")
                self.assertEqual(crc.crc_value, cls.model.check)
                self.assertNotEqual(fork.crc_value, crc.crc_value)
                self.assertIs(type(fork), type(crc))

    def test_copy_module_copies_and_pickle_is_refused(self):
        crc = lumee9.new("CRC-16/MODBUS", b"1234")
        for duplicate in (copy.copy(crc), copy.deepcopy(crc)):
            duplicate.update(b"56789")
            self.assertEqual(duplicate.crc_value, lumee9.model("CRC-16/MODBUS").check)
        with self.assertRaises(TypeError):
            pickle.dumps(crc)

    def test_any_buffer_and_the_gil_released_path_agree(self):
        data = random.Random(2).randbytes(100_000)
        expected = lumee9.new("CRC-32/ISCSI", data).crc_value
        buffers = [bytearray(data), memoryview(data)]
        if numpy is not None:
            buffers.append(numpy.frombuffer(data, dtype=numpy.uint8))
        for buffer in buffers:
            with self.subTest(kind=type(buffer).__name__):
                self.assertEqual(lumee9.new("CRC-32/ISCSI", buffer).crc_value, expected)
                self.assertEqual(lumee9.new("CRC-32/ISCSI", data=buffer).crc_value, expected)

    @unittest.skipUnless(hasattr(hashlib, "file_digest") and os.path.exists("/proc/version"),
                         "needs hashlib.file_digest (Python 3.11) and procfs")
    def test_hashlib_reads_a_file_to_its_end_into_an_object(self):
        # The package has no file helper of its own: hashlib's reads to the end, also where the
        # size the kernel reports is 0, as for procfs files.
        self.assertEqual(os.stat("/proc/version").st_size, 0)
        with open("/proc/version", "rb") as file:
            contents = file.read()
        with open("/proc/version", "rb") as file:
            crc = hashlib.file_digest(file, lumee9.models.crc32)
        self.assertEqual(crc.crc_value, zlib.crc32(contents))
        self.assertNotEqual(contents, b"")

    def test_updates_from_many_threads_are_taken_whole(self):
        # Every thread takes in the same piece, so any order gives the same CRC, unless pieces mix.
        piece = random.Random(4).randbytes(1 << 20)
        crc = lumee9.new("CRC-32/ISO-HDLC")
        threads = [threading.Thread(target=lambda: [crc.update(piece) for _ in range(3)]) for _ in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(crc.crc_value, lumee9.new("CRC-32/ISO-HDLC", piece * 12).crc_value)


class ZlibCrc32(unittest.TestCase):
    def test_values_and_running_values_are_zlibs(self):
        rng = random.Random(32)
        for length in (0, 1, 3, 15, 16, 17, 64, 300, 100_000):
            message = rng.randbytes(length)
            for value in (0, 1, 0xFFFFFFFF, rng.getrandbits(32)):
                with self.subTest(length=length, value=hex(value)):
                    self.assertEqual(lumee9.crc32(message, value), zlib.crc32(message, value))
        for cut in range(len(DIGITS) + 1):
            with self.subTest(cut=cut):
                self.assertEqual(lumee9.crc32(DIGITS[cut:], lumee9.crc32(DIGITS[:cut])), 0xCBF43926)

    def test_any_buffer_and_keyword(self):
        buffers = [bytearray(DIGITS), memoryview(b"x" + DIGITS)[1:]]
        if numpy is not None:
            buffers.append(numpy.frombuffer(DIGITS, dtype=numpy.uint8))
        for buffer in buffers:
            with self.subTest(kind=type(buffer).__name__):
                self.assertEqual(lumee9.crc32(buffer), 0xCBF43926)
        self.assertEqual(lumee9.crc32(DIGITS[4:], value=zlib.crc32(DIGITS[:4])), 0xCBF43926)

    def test_bad_arguments_are_refused(self):
        cases = [  # (arguments, exception)
            ((DIGITS, -1), OverflowError),
            ((DIGITS, 2**32), OverflowError),
            (("123",), TypeError),
            ((DIGITS, 0, 0), TypeError),
            ((), TypeError),
        ]
        for arguments, exception in cases:
            with self.subTest(arguments=arguments), self.assertRaises(exception):
                lumee9.crc32(*arguments)


class AnyParameterSet(unittest.TestCase):
    def test_a_model_of_ones_own_against_the_bitwise_model(self):
        rng = random.Random(8)
        models = [
            lumee9.Model("MINE-16", 16, 0x1C867, init=0xBEEF, refin=True, refout=True, xorout=0x1234),
            lumee9.Model("MINE-24", 24, 0x15D6DCB, init=0xABCDEF),
            lumee9.Model("MINE-32", 32, 0x1F4ACFB13, refin=True, refout=True),
            lumee9.Model("MINE-8", 8, 0x1A7, init=0x5A, xorout=0xFF),
            lumee9.Model("MINE-1", 1, 0x3, init=1),
            lumee9.Model("MINE-13", 13, 0x1CF5, init=0x123, refin=True, refout=False, xorout=0x1FFF),
            lumee9.Model("MINE-64", 64, 0x1_8000_0000_0000_001B, init=2**64 - 1, refout=True),
        ]
        for model in models:
            for message in (b"", DIGITS, rng.randbytes(1000)):
                with self.subTest(model=model.name, length=len(message)):
                    self.assertEqual(lumee9.new(model, message).crc_value, model_crc(model, message))
        self.assertIs(lumee9.crc_class(models[0]), lumee9.crc_class(models[0]))

    def test_poly_with_or_without_its_top_term_and_by_keyword(self):
        with_top = lumee9.Model("WITH-TOP", 12, 0x180F, init=0x5A5)
        without = with_top._replace(name="WITHOUT-TOP", poly=0x80F)
        self.assertEqual(lumee9.new(with_top, DIGITS).crc_value, lumee9.new(without, DIGITS).crc_value)
        by_keyword = lumee9.new(width=12, poly=0x80F, init=0x5A5, data=DIGITS)
        self.assertEqual(by_keyword.crc_value, model_crc(with_top, DIGITS))
        self.assertIs(type(by_keyword), lumee9.crc_class(width=12, poly=0x180F, init=0x5A5))
        # The parameters of a catalogue model are that model, whatever spelling of the polynomial.
        for poly in (0x1021, 0x11021):
            with self.subTest(poly=hex(poly)):
                self.assertIs(lumee9.crc_class(width=16, poly=poly, init=0xFFFF), lumee9.models.CRC_16_IBM_3740)
        iso_hdlc = lumee9.new(None, DIGITS, width=32, poly=0x04C11DB7, init=0xFFFFFFFF, refin=True, refout=True,
                              xorout=0xFFFFFFFF)
        self.assertEqual((iso_hdlc.name, iso_hdlc.crc_value), ("CRC-32/ISO-HDLC", 0xCBF43926))

    def test_parameters_liblumcrc_refuses(self):
        cases = [  # (model, what the message names)
            (lumee9.Model("WIDTH-0", 0, 0x1), "width"),
            (lumee9.Model("WIDTH-65", 65, 0x3), "width"),
            (lumee9.Model("WIDE-POLY", 8, 0x307), "bits"),
            (lumee9.Model("WIDE-INIT", 16, 0x11021, init=0x10000), "bits"),
            (lumee9.Model("WIDE-XOROUT", 8, 0x107, xorout=0x100), "bits"),
            (lumee9.Model("NEGATIVE-INIT", 16, 0x11021, init=-1), "init"),
            (lumee9.Model("HUGE-XOROUT", 16, 0x11021, xorout=2**64), "xorout"),
        ]
        for model, named in cases:
            with self.subTest(model=model.name):
                with self.assertRaises(ValueError) as caught:
                    lumee9.crc_class(model)
                self.assertIn(model.name, str(caught.exception))
                self.assertIn(named, str(caught.exception))
                with self.assertRaises(ValueError):
                    lumee9.new(width=model.width, poly=model.poly, init=model.init, xorout=model.xorout)

    def test_bad_keywords_and_kinds(self):
        cases = [  # (positional, keywords)
            ((), {"width": 16}),  # no poly
            ((), {"width": 16, "poly": 0x1021, "reflect": True}),
            (("CRC-16/MODBUS",), {"width": 16, "poly": 0x8005}),
            ((16,), {}),
            ((None,), {}),
            ((), {"width": "16", "poly": 0x1021}),
        ]
        for positional, keywords in cases:
            with self.subTest(positional=positional, keywords=keywords):
                with self.assertRaises(TypeError):
                    lumee9.crc_class(*positional, **keywords)
                with self.assertRaises(TypeError):
                    lumee9.new(*positional, **keywords)


class Errors(unittest.TestCase):
    def test_unknown_names_say_what_is_near(self):
        cases = [("CRC-32/ISO-HDCL", "CRC-32/ISO-HDLC"), ("crc-64/xzz", "CRC-64/XZ"), ("CRC24-A", "crc24a"),
                 ("gcrc-11", "GCRC11")]
        for name, near in cases:
            with self.subTest(name=name):
                with self.assertRaises(KeyError) as caught:
                    lumee9.new(name)
                self.assertIn(near, str(caught.exception))
        with self.assertRaises(AttributeError):
            lumee9.models.CRC_99

    def test_bad_types(self):
        crc = lumee9.new("CRC-16/XMODEM")
        for data in ("123", 12, None):
            with self.subTest(data=data), self.assertRaises(TypeError):
                crc.update(data)
        with self.assertRaises(BufferError):
            crc.update(memoryview(DIGITS)[::2])
        with self.assertRaises(TypeError):
            lumee9.Crc()
        self.assertEqual(crc.crc_value, 0)  # the refused calls took nothing in

    def test_codeword_checks_refuse_what_they_cannot_read(self):
        cases = [  # (class, codeword, exception)
            (lumee9.models.CRC_32_ISCSI, b"abc", ValueError),  # shorter than its CRC
            (lumee9.models.CRC_82_DARC, bytes(20), ValueError),  # wider than 64 bits
            (lumee9.models.CRC_32_ISCSI, "abcd", TypeError),
        ]
        for cls, word, exception in cases:
            with self.subTest(model=cls.name, codeword=word), self.assertRaises(exception):
                cls.check_codeword(word)


if __name__ == "__main__":
    unittest.main()
