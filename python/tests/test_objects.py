"""The hashlib-style objects: every catalogue model and the library's own CRCs
through every route, the empty message, any parameter set, and their errors."""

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
from reference import model_crc

try:
    import numpy
except ImportError:
    numpy = None

DIGITS = b"123456789"
ALL_MODELS = lumee9.library_models + lumee9.catalogue
FIXED = [value for value in vars(lumee9).values() if isinstance(value, lumee9.FixedCrc)]


def codeword(model, message):
    """The message followed by its CRC, in the order the model sends it: reflected CRCs low byte first."""
    crc = lumee9.new(model, message).crc_value
    return message + crc.to_bytes(model.width // 8, "little" if model.refout else "big")


class EveryModel(unittest.TestCase):
    def test_the_catalogue_is_complete(self):
        self.assertEqual(len(lumee9.catalogue), 72)
        self.assertEqual({m.width for m in lumee9.catalogue}, {8, 16, 24, 32})
        self.assertEqual({m.refin for m in lumee9.catalogue}, {False, True})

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
        # The generic CRC is the MSB-first register: models without reflection, init and xorout around it.
        for model in ALL_MODELS:
            if model.refin or model.refout:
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
                crc = lumee9.new(model, codeword(model, DIGITS))
                self.assertEqual(crc.crc_value ^ model.xorout, model.residue)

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
            for alias in (a for a in (model.name.lower(), *model.aliases) if a.lower() not in own):
                with self.subTest(model=model.name, alias=alias):
                    self.assertIs(lumee9.crc_class(alias), cls)
        self.assertIs(lumee9.models.PKZIP, lumee9.models.CRC_32_ISO_HDLC)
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


class HashlibInterface(unittest.TestCase):
    def test_digest_hexdigest_and_attributes(self):
        cases = [  # (name, digest, hexdigest)
            ("CRC-32/ISO-HDLC", b"\xcb\xf4\x39\x26", "cbf43926"),
            ("CRC-24/OPENPGP", b"\x21\xcf\x02", "21cf02"),
            ("CRC-16/KERMIT", b"\x21\x89", "2189"),
            ("CRC-8/SMBUS", b"\xf4", "f4"),
        ]
        for name, digest, hexdigest in cases:
            with self.subTest(name=name):
                crc = lumee9.new(name, DIGITS)
                self.assertEqual((crc.digest(), crc.hexdigest()), (digest, hexdigest))
                self.assertEqual((crc.name, crc.digest_size), (name, len(digest)))
                self.assertEqual(type(crc).model, lumee9.model(name))

    def test_a_copy_goes_its_own_way(self):
        crc = lumee9.models.CRC_32_ISO_HDLC(b"1234")
        fork = crc.copy()
        fork.update(b"x")
        crc.update(b"56789")
        self.assertEqual(crc.crc_value, 0xCBF43926)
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
    def test_a_model_of_ones_own(self):
        rng = random.Random(8)
        models = [
            lumee9.Model("MINE-16", 16, 0x1C867, init=0xBEEF, refin=True, refout=True, xorout=0x1234),
            lumee9.Model("MINE-24", 24, 0x15D6DCB, init=0xABCDEF),
            lumee9.Model("MINE-32", 32, 0x1F4ACFB13, refin=True, refout=True),
            lumee9.Model("MINE-8", 8, 0x1A7, init=0x5A, xorout=0xFF),
        ]
        for model in models:
            for message in (b"", DIGITS, rng.randbytes(1000)):
                with self.subTest(model=model.name, length=len(message)):
                    self.assertEqual(lumee9.new(model, message).crc_value, model_crc(model, message))
        self.assertIs(lumee9.crc_class(models[0]), lumee9.crc_class(models[0]))

    def test_parameters_the_library_cannot_compute_are_refused(self):
        cases = [
            lumee9.Model("WIDTH-12", 12, 0x180F),
            lumee9.Model("NO-TOP", 16, 0x1021),
            lumee9.Model("WIDE-INIT", 16, 0x11021, init=0x10000),
            lumee9.Model("WIDE-XOROUT", 8, 0x107, xorout=0x100),
        ]
        for model in cases:
            with self.subTest(model=model.name), self.assertRaises(ValueError) as caught:
                lumee9.crc_class(model)
            self.assertIn(model.name, str(caught.exception))


class Errors(unittest.TestCase):
    def test_unknown_names_say_what_is_near(self):
        with self.assertRaises(KeyError) as caught:
            lumee9.new("CRC-32/ISO-HDCL")
        self.assertIn("CRC-32/ISO-HDLC", str(caught.exception))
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


if __name__ == "__main__":
    unittest.main()
