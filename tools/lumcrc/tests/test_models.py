"""Every catalogue model by name, alias and parameters, against its published values, crccheck and crcmod."""

import random
import zlib

import crcmod.predefined  # Debian's python3-crcmod: its own table of models, by their parameters

from support import COMMON_NAMES, DIGITS, WithFiles, catalogue, run

WIDEST_PARAMETERS = 64  # --poly takes widths 1 to 64; CRC-82/DARC is by name only


class Catalogue(WithFiles):
    def test_every_model_gives_its_check_value_by_name_and_alias_in_any_case(self):
        digits = self.file("digits", DIGITS)
        for model in catalogue():
            for name in [model.name, model.name.lower(), *model.aliases]:
                with self.subTest(name=name):
                    self.assertEqual(self.output("-a", name, digits), f"{model.hex(model.check)} {digits}\n")

    def test_every_model_leaves_its_residue_after_a_codeword(self):
        # The codeword is the message and its CRC in whole bytes, sent in the register's bit order.
        for model in [m for m in catalogue() if m.width % 8 == 0 and m.refin == m.refout]:
            with self.subTest(model=model.name):
                order = "little" if model.refout else "big"
                codeword = DIGITS + model.check.to_bytes(model.width // 8, order)
                value = int(self.output("-a", model.name, "-", stdin=codeword).split()[0], 16)
                self.assertEqual(value ^ model.xorout, model.residue)

    def test_every_model_matches_crccheck_on_random_files_by_name_and_by_parameters(self):
        rng = random.Random(16)
        for model in catalogue():
            data = rng.randbytes(rng.choice([1, 15, 16, 17, 31, 33, 1000, 16385, 40000]))
            path = self.file(f"data-{model.width}", data)
            crc = model.hex(model.reference(data))
            with self.subTest(model=model.name):
                self.assertEqual(self.output("-a", model.name, path), f"{crc} {path}\n")
                if model.width <= WIDEST_PARAMETERS:
                    self.assertEqual(self.output(*model.parameters(), stdin=data), f"{crc} -\n")

    def test_the_empty_message(self):
        empty = self.file("empty", b"")
        for model in catalogue():
            with self.subTest(model=model.name):
                self.assertEqual(self.output("-a", model.name, empty), f"{model.hex(model.reference(b''))} {empty}\n")

    def test_the_list_has_every_model_with_its_parameters_and_aliases(self):
        rows = {row.split()[0]: row.split() for row in self.output("--list").splitlines()[1:]}
        library = ("crc16", "crc24a", "crc24b", "crc24c", "gcrc16", "t10dif", "crc32-msb")
        self.assertEqual(len(rows), len(library) + len(catalogue()))
        for name in library:
            self.assertIn(name, rows)
        for model in catalogue():
            with self.subTest(model=model.name):
                row = rows[model.name]
                self.assertEqual(row[1:9], [str(model.width), hex(model.poly | 1 << model.width),
                                            f"0x{model.hex(model.init)}", str(model.refin).lower(),
                                            str(model.refout).lower(), f"0x{model.hex(model.xorout)}",
                                            f"0x{model.hex(model.check)}", f"0x{model.hex(model.residue)}"])
                aliases = model.aliases + COMMON_NAMES.get(model.name, [])
                self.assertEqual(row[9:], [",".join(aliases)] if aliases else [])


class CrcmodModels(WithFiles):
    """crcmod's predefined models, given to the tool by their parameters alone."""

    @staticmethod
    def parameters(poly, reverse, init, xorout):
        # crcmod starts from the register XORed with xorout, reflected for reflected models.
        width = poly.bit_length() - 1
        start = init ^ xorout
        if reverse:
            start = int(f"{start:0{width}b}"[::-1], 2)
        arguments = ["--poly", hex(poly), "--init", hex(start), "--xorout", hex(xorout)]
        return arguments + ["--refin", "--refout"] * reverse

    def test_each_matches_crcmod_on_random_data(self):
        rng = random.Random(41)
        table = crcmod.predefined._crc_definitions_table
        self.assertEqual(len(table), 41)
        for name, _, poly, reverse, init, xorout, check in table:
            arguments = self.parameters(poly, reverse, init, xorout)
            digits = (poly.bit_length() + 2) // 4
            with self.subTest(model=name):
                self.assertEqual(self.output(*arguments, "--check-value"), f'{check:0{digits}x} "123456789"\n')
                data = rng.randbytes(rng.randrange(1, 5000))
                crc = crcmod.predefined.mkPredefinedCrcFun(name)(data)
                self.assertEqual(self.output(*arguments, stdin=data), f"{crc:0{digits}x} -\n")


class LibraryNames(WithFiles):
    def test_the_library_crcs_keep_their_names(self):
        cases = [("crc16", "9867"), ("crc24a", "cde703"), ("crc24b", "23ef52"), ("crc24c", "f48279"),
                 ("gcrc16", "31c3"), ("t10dif", "d0db"), ("crc32-msb", "89a1897f")]
        for name, check in cases:
            with self.subTest(name=name):
                self.assertEqual(self.output("-a", name, stdin=DIGITS), f"{check} -\n")
                self.assertEqual(self.output("-a", name, "--check-value"), f'{check} "123456789"\n')

    def test_without_a_name_the_crc_is_crc24a(self):
        self.assertEqual(self.output(stdin=DIGITS), "cde703 -\n")


class CommonNames(WithFiles):
    def test_crc32_is_zlibs_crc_in_any_case(self):
        data = random.Random(7).randbytes(1000)
        for name in ("crc32", "CRC32", "crc32b", "CRC-32"):
            with self.subTest(name=name):
                self.assertEqual(self.output("-a", name, stdin=data), f"{zlib.crc32(data):08x} -\n")

    def test_each_common_name_gives_its_models_check_value(self):
        models = {m.name: m for m in catalogue()}
        for model_name, names in COMMON_NAMES.items():
            for name in names:
                with self.subTest(name=name):
                    model = models[model_name]
                    self.assertEqual(self.output("-a", name.upper(), "--check-value"),
                                     f'{model.hex(model.check)} "123456789"\n')


class UnknownNames(WithFiles):
    def test_a_misspelt_name_gets_the_closest_ones(self):
        cases = [("CRC-32/ISO-HDLX", "CRC-32/ISO-HDLC"), ("crc-16/modbsu", "CRC-16/MODBUS"), ("crc42a", "crc24a"),
                 ("crc32-mbs", "crc32-msb"), ("crc32bz", "crc32b (CRC-32/ISO-HDLC)"), ("CRC-64/XY", "CRC-64/XZ"),
                 ("CRC-82/DARK", "CRC-82/DARC"), ("gcrc11x", "GCRC11 (CRC-11/NR)")]
        for asked, suggested in cases:
            with self.subTest(name=asked):
                result = self.assertFails(2, f"unknown CRC '{asked}'; the closest: {suggested}", "-a", asked)
                self.assertIn("lumcrc --list", result.stderr.decode())

    def test_nothing_is_read_for_an_unknown_name(self):
        result = run("-a", "nope", stdin=DIGITS)
        self.assertEqual((result.returncode, result.stdout), (2, b""))
