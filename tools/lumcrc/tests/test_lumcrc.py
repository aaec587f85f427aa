"""lumcrc as a user runs it: inputs, names, pieces, bit mode, errors."""

import os
import random
import subprocess
import tempfile
import unittest
from pathlib import Path

import lumee9

LUMCRC = os.environ["LUMCRC"]
DIGITS = b"123456789"
COUNTING = bytes(i % 256 for i in range(1000))


def run(*arguments, stdin=b""):
    return subprocess.run([LUMCRC, *arguments], input=stdin, capture_output=True, timeout=60)


class WithFiles(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.directory = Path(directory.name)

    def file(self, name, content):
        path = self.directory / name
        path.write_bytes(content)
        return str(path)

    def output(self, *arguments, stdin=b""):
        result = run(*arguments, stdin=stdin)
        self.assertEqual((result.returncode, result.stderr), (0, b""), arguments)
        return result.stdout.decode()


class Inputs(WithFiles):
    def test_default_input_is_the_check_string(self):
        self.assertEqual(self.output(), 'cde703 "123456789"\n')

    def test_files_and_standard_input_one_line_each_in_order(self):
        digits, counting = self.file("digits", DIGITS), self.file("counting", COUNTING)
        lines = self.output("--crc", "crc32", digits, "-", counting, stdin=DIGITS)
        self.assertEqual(lines, f"89a1897f {digits}\n89a1897f -\n59c095f4 {counting}\n")

    def test_an_empty_input_gives_init_after_the_final_xor(self):
        empty = self.file("empty", b"")
        for name, expected in (("crc24a", "000000"), ("CRC-8/CDMA2000", "ff"), ("CRC-16/DECT-R", "0001")):
            with self.subTest(crc=name):
                self.assertEqual(self.output("--crc", name, empty), f"{expected} {empty}\n")


class Names(WithFiles):
    def listed(self):
        rows = self.output("--list").splitlines()[1:]
        return [row.split()[:6] for row in rows]

    def test_every_listed_crc_gives_its_check_value_from_a_file(self):
        digits = self.file("digits", DIGITS)
        for name, width, _, _, _, check in self.listed():
            with self.subTest(crc=name):
                self.assertEqual(self.output("--crc", name, digits), f"{check[2:]} {digits}\n")
                self.assertEqual(len(check[2:]), int(width) // 4)

    def test_names_are_case_insensitive(self):
        self.assertEqual(self.output("--crc", "crc-16/xmodem"), self.output("--crc", "CRC-16/XMODEM"))

    def test_the_list_names_the_library_crcs_and_the_catalogue(self):
        names = [row[0] for row in self.listed()]
        for name in ("crc16", "crc24a", "crc24b", "crc24c", "gcrc16", "t10dif", "crc32", "CRC-24/LTE-A", "CRC-32/MPEG-2"):
            self.assertIn(name, names)


class Pieces(WithFiles):
    def test_values_do_not_depend_on_the_piece_size(self):
        counting = self.file("counting", COUNTING)
        cases = [  # (arguments, CRC over 1000 counting bytes)
            (["--poly", "0x104C11DB7"], "59c095f4"),
            (["--poly", "0x104C11DB7", "--init", "0xFFFFFFFF"], "a7d7ba6b"),
            (["--crc", "crc24a"], "1678a2"),
            (["--poly", "0x11021", "--init", "0xffff"], "3a35"),
            (["--poly", "0x1000000AF"], "16ebdba8"),
            (["--poly", "0x107"], "d7"),
        ]
        for arguments, expected in cases:
            for piece in ("1", "3", "16", "17", "999", "1000", "4096"):
                with self.subTest(arguments=arguments, piece=piece):
                    self.assertEqual(self.output(*arguments, "--chunk-size", piece, counting), f"{expected} {counting}\n")

    def test_init_and_final_xor_apply_once_around_the_pieces(self):
        for piece in ("1", "2", "5", "9"):
            with self.subTest(piece=piece):
                self.assertEqual(self.output("--crc", "CRC-32/BZIP2", "--chunk-size", piece), 'fc891918 "123456789"\n')

    def test_a_file_beyond_the_default_piece_matches_one_library_call(self):
        data = random.Random(1).randbytes(3 * 2**20 + 5)
        big = self.file("big", data)
        self.assertEqual(self.output("--crc", "crc24b", big), f"{lumee9.crc24b(data):06x} {big}\n")
        mpeg2 = lumee9.crc(data, 0x104C11DB7, init=0xFFFFFFFF)
        self.assertEqual(self.output("--crc", "CRC-32/MPEG-2", "-", stdin=data), f"{mpeg2:08x} -\n")


class BitMode(WithFiles):
    def test_destination_bytes_as_the_bit_exports_place_them(self):
        cases = [  # (arguments, printed bytes)
            (["--crc", "crc16", "--bits", "72"], "67 98"),
            (["--crc", "crc24a", "--bits", "72", "--dst-offset", "4"], "30 70 de 0c"),
            (["--crc", "crc24b", "--bits", "72", "--dst-offset", "7"], "00 a9 f7 11"),
            (["--crc", "crc24c", "--bits", "72", "--dst-offset", "8"], "00 79 82 f4"),
            (["--crc", "crc24a", "--bits", "72", "--src-offset", "3"], "0f 99 30"),
            (["--crc", "crc16", "--bits", "9"], "ec 52"),  # message bytes 0x31 0x00: the low bit of "2" is 0
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.output(*arguments), f'{expected} "123456789"\n')

    def test_reads_only_the_bytes_the_bit_length_covers(self):
        capture = self.file("capture", b"\xff\x01" + bytes(100))
        self.assertEqual(self.output("--crc", "crc24a", "--bits", "9", capture), f"27 f5 58 {capture}\n")


class Errors(WithFiles):
    def assertFails(self, exit_code, message, *arguments):
        result = run(*arguments)
        self.assertEqual(result.returncode, exit_code, arguments)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("lumcrc: "), lines)
        self.assertIn(message, lines[0])

    def test_usage_errors_exit_2_with_one_line(self):
        cases = [
            (["--crc", "crc99"], "unknown CRC 'crc99'"),
            (["--poly", "0x10000B"], "0x10000b has no CRC width of 8, 16, 24 or 32"),
            (["--poly", "0"], "no CRC width"),
            (["--poly", "0x11021", "--init", "0x10000"], "does not fit in 16 bits"),
            (["--init", "1"], "--init"),
            (["--crc", "t10dif", "--bits", "8"], "bit mode works with crc16, crc24a, crc24b and crc24c"),
            (["--bits", "0"], "--bits"),
            (["--bits", "8", "--src-offset", "-1"], "--src-offset"),
            (["--chunk-size", "0"], "--chunk-size"),
            (["--no-such-option"], "--no-such-option"),
            (["--poly", "0x11021", "--crc", "crc16"], "excludes"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                self.assertFails(2, message, *arguments)

    def test_input_errors_exit_1_and_the_other_inputs_still_print(self):
        missing = str(self.directory / "missing")
        result = run(missing, str(self.directory), self.file("digits", DIGITS))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(), [f"cde703 {self.directory / 'digits'}"])
        self.assertEqual(result.stderr.decode().splitlines(), [
            f"lumcrc: {missing}: No such file or directory",
            f"lumcrc: {self.directory}: Is a directory",
        ])

    def test_bit_mode_errors(self):
        short = self.file("short", b"\x01\x02")
        self.assertFails(1, "has 2 bytes, 24 bits need 3", "--bits", "24", short)
        self.assertFails(1, "lumStatusBadOffset (-32)", "--bits", "8", "--dst-offset", "9")


if __name__ == "__main__":
    unittest.main()
