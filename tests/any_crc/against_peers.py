"""liblumcrc against Debian's python3-crccheck and python3-crcmod on random
data of random lengths: every catalogue model (crossed bit orders and
CRC-82/DARC included) and random parameter sets, through ctypes; and the
catalogue's parameters, check values and residues against the peers' own
lists of models, which were written apart from it.
Usage: against_peers.py <path of liblumcrc.so>"""
import ctypes
import random
import struct
import sys
import unittest

import crccheck.crc
import crcmod

LIBRARY = ctypes.CDLL(sys.argv.pop(1) if len(sys.argv) > 1 else "liblumcrc.so")


class Value(ctypes.Structure):
    _fields_ = [("low", ctypes.c_uint64), ("high", ctypes.c_uint64)]

    def number(self):
        return self.low | self.high << 64


class Entry(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("aliases", ctypes.c_char_p), ("width", ctypes.c_uint32),
                ("refin", ctypes.c_uint8), ("refout", ctypes.c_uint8), ("reserved", ctypes.c_uint8 * 2)] + [
                   (field, Value) for field in ("poly", "init", "xorout", "check", "residue")]


MODEL_SIZE = 2416
LIBRARY.lumcrc_catalogue_size.restype = ctypes.c_size_t
LIBRARY.lumcrc_catalogue_entry.argtypes = [ctypes.c_size_t, ctypes.POINTER(Entry)]
LIBRARY.lumcrc_model_by_parameters.argtypes = [ctypes.c_uint32, ctypes.c_uint64, ctypes.c_uint64, ctypes.c_int,
                                               ctypes.c_int, ctypes.c_uint64, ctypes.c_char_p]
LIBRARY.lumcrc_compute_wide.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(Value)]


def catalogue():
    for index in range(LIBRARY.lumcrc_catalogue_size()):
        entry = Entry()
        assert LIBRARY.lumcrc_catalogue_entry(index, ctypes.byref(entry)) == 0
        yield entry


def lumcrc(record, data):
    crc = Value()
    assert LIBRARY.lumcrc_compute_wide(record, data, len(data), ctypes.byref(crc)) == 0
    return crc.number()


def reflect(value, width):
    return int(format(value, f"0{width}b")[::-1], 2)


def messages(rng, count=12):
    """Random bytes of random lengths, short ones likelier, and one long
    enough for every block of the walk."""
    lengths = [rng.choice((rng.randrange(16), rng.randrange(600))) for _ in range(count - 1)]
    return [rng.randbytes(n) for n in lengths + [rng.randrange(600, 5000)]]


def new_record():
    return ctypes.create_string_buffer(MODEL_SIZE)


def record_named(name):
    record = new_record()
    status = LIBRARY.lumcrc_model_by_name(name.encode(), record)
    return record if status == 0 else None


def entry_of(record):
    """The parameters of a filled record, as the header lays them out."""
    width, refin, refout = struct.unpack_from("<4xIBB", record)
    poly, init, xorout, residue = (low | high << 64 for low, high in struct.iter_unpack("<QQ", record[16:80]))
    return width, poly, init, bool(refin), bool(refout), xorout, residue


class AgainstPeers(unittest.TestCase):
    def check_model(self, name, record, width, poly, init, refin, refout, xorout, rng):
        reference = crccheck.crc.Crc(width, poly, init, refin, refout, xorout)
        # crcmod's register starts at its initCrc XOR xorOut, reflected when rev.
        crcmod_fits = width in (8, 16, 24, 32, 64) and refin == refout
        if crcmod_fits:
            start = (reflect(init, width) if refin else init) ^ xorout
            peer = crcmod.mkCrcFun(poly | 1 << width, initCrc=start, rev=refin, xorOut=xorout)
        for data in messages(rng):
            with self.subTest(model=name, length=len(data)):
                crc = lumcrc(record, data)
                self.assertEqual(crc, reference.calc(data))
                if crcmod_fits:
                    self.assertEqual(crc, peer(data))

    def test_every_catalogue_model(self):
        rng = random.Random(116)
        for entry in catalogue():
            record = ctypes.create_string_buffer(MODEL_SIZE)
            self.assertEqual(LIBRARY.lumcrc_model_by_name(entry.name, record), 0)
            self.check_model(entry.name.decode(), record, entry.width, entry.poly.number(), entry.init.number(),
                             bool(entry.refin), bool(entry.refout), entry.xorout.number(), rng)

    def test_the_catalogue_holds_crcchecks_models(self):
        """Each of crccheck's models under its first name: the same parameters,
        check value and residue; its other names, where liblumcrc has them,
        the same record."""
        for model in crccheck.crc.ALLCRCCLASSES:
            first, *others = model._names
            with self.subTest(model=first):
                record = record_named(first)
                self.assertIsNotNone(record, "not in the catalogue")
                width, poly, init, refin, refout, xorout, residue = entry_of(record)
                self.assertEqual((width, poly, init, refin, refout, xorout),
                                 (model._width, model._poly, model._initvalue, model._reflect_input,
                                  model._reflect_output, model._xor_output))
                self.assertEqual(lumcrc(record, b"123456789"), model._check_result)
                self.assertEqual(residue, model._residue)
                for name in others:
                    other = record_named(name)
                    if other is not None:
                        self.assertEqual(other.raw, record.raw, name)

    def test_crcmods_predefined_models(self):
        """crcmod's predefined models by their parameters: its check values,
        and its functions on random data."""
        rng = random.Random(41)
        for definition in crcmod.predefined._crc_definitions:
            name, full_poly, rev = definition["name"], definition["poly"], definition["reverse"]
            width = full_poly.bit_length() - 1
            xorout = definition["xor_out"]
            # crcmod keeps its register XORed with xorOut, and reflected when rev.
            init = definition["init"] ^ xorout
            init = reflect(init, width) if rev else init
            record = new_record()
            with self.subTest(model=name):
                self.assertEqual(LIBRARY.lumcrc_model_by_parameters(width, full_poly ^ 1 << width, init, rev, rev,
                                                                    xorout, record), 0)
                self.assertEqual(lumcrc(record, b"123456789"), definition["check"])
                peer = crcmod.predefined.mkPredefinedCrcFun(name)
                for data in messages(rng, 4):
                    self.assertEqual(lumcrc(record, data), peer(data), len(data))

    def test_random_parameter_sets(self):
        rng = random.Random(64)
        for _ in range(60):
            width = rng.randint(1, 64)
            poly, init, xorout = (rng.getrandbits(width) for _ in range(3))
            refin, refout = rng.random() < 0.5, rng.random() < 0.5
            record = ctypes.create_string_buffer(MODEL_SIZE)
            self.assertEqual(LIBRARY.lumcrc_model_by_parameters(width, poly, init, refin, refout, xorout, record), 0)
            self.check_model(f"width {width} poly {poly:#x} refin {refin} refout {refout}", record, width, poly,
                             init, refin, refout, xorout, rng)


if __name__ == "__main__":
    unittest.main()
