"""Inputs: standard input by default and for -, files in order, directories with -r, pieces of any size."""

import binascii
import os
import random
import subprocess
import zlib

from support import DIGITS, LUMCRC, WithFiles, run

COUNTING = bytes(i % 256 for i in range(1000))


class StandardInputAndFiles(WithFiles):
    def test_no_file_reads_standard_input(self):
        self.assertEqual(self.output("-a", "CRC-32/ISO-HDLC", stdin=b"hello"), f"{zlib.crc32(b'hello'):08x} -\n")

    def test_files_and_standard_input_one_line_each_in_order(self):
        digits, counting = self.file("digits", DIGITS), self.file("counting", COUNTING)
        lines = self.output("-a", "crc32-msb", digits, "-", counting, stdin=DIGITS)
        self.assertEqual(lines, f"89a1897f {digits}\n89a1897f -\n59c095f4 {counting}\n")

    def test_standard_input_from_a_file_starts_where_it_stands(self):
        digits = self.file("digits", b"xyz" + DIGITS)
        with open(digits, "rb", buffering=0) as f:
            for jobs in ("1", "4"):
                os.lseek(f.fileno(), 3, os.SEEK_SET)
                result = subprocess.run([LUMCRC, "-a", "crc-32", "-j", jobs, "--chunk-size", "2"], stdin=f,
                                        capture_output=True)
                self.assertEqual(result.stdout, b"cbf43926 -\n", jobs)

    def test_unreadable_inputs_exit_1_and_the_others_still_print(self):
        missing = str(self.directory / "missing")
        digits = self.file("digits", DIGITS)
        result = run(missing, str(self.directory), digits)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode(), f"cde703 {digits}\n")
        self.assertEqual(result.stderr.decode().splitlines(), [
            f"lumcrc: {missing}: No such file or directory",
            f"lumcrc: {self.directory}: Is a directory",
        ])


class SizeOnlyAHint(WithFiles):
    """procfs reports a size of 0 and sysfs a page, whatever they hold: only the end of the reads counts."""
    # Files whose text does not change from one read to the next, unlike /proc/cpuinfo's clock rates.
    KERNEL_FILES = ["/proc/version", "/proc/filesystems", "/sys/devices/system/cpu/possible"]

    def kernel_files(self):
        files = [name for name in self.KERNEL_FILES if os.access(name, os.R_OK)]
        if not files:
            self.skipTest("no procfs or sysfs here")
        return files

    def test_every_byte_is_read_whatever_the_size_says(self):
        for name in self.kernel_files():
            with open(name, "rb") as f:
                data = f.read()
            for arguments in (["-j", "1"], ["-j", "4", "--chunk-size", "1"], ["-j", "3", "--chunk-size", "16"]):
                with self.subTest(name=name, arguments=arguments):
                    self.assertEqual(self.output("-a", "crc-32", *arguments, name), f"{zlib.crc32(data):08x} {name}\n")
                    theirs = subprocess.run(["cksum", name], capture_output=True, check=True).stdout.decode()
                    self.assertEqual(self.output("--cksum", *arguments, name), theirs)

    def test_standard_input_from_procfs(self):
        name = self.kernel_files()[0]
        with open(name, "rb") as f:
            data = f.read()
            f.seek(0)
            result = subprocess.run([LUMCRC, "-a", "crc-32"], stdin=f, capture_output=True)
        self.assertEqual((result.returncode, result.stdout), (0, f"{zlib.crc32(data):08x} -\n".encode()))


class Recursive(WithFiles):
    def test_directories_are_walked_depth_first_in_name_order(self):
        for name in ("b/z", "b/a/x", "a", "c", "b/B", ".hidden"):
            self.file(f"tree/{name}", name.encode())
        os.symlink(self.directory / "tree" / "b", self.directory / "tree" / "link-to-b")  # not followed: no cycles
        os.symlink(self.directory / "tree" / "a", self.directory / "tree" / "link-to-a")  # a file: read
        tree = str(self.directory / "tree")
        names = [line.split(" ", 1)[1] for line in self.output("-r", tree, "-a", "crc32").splitlines()]
        expected = [".hidden", "a", "b/B", "b/a/x", "b/z", "c", "link-to-a"]
        self.assertEqual(names, [f"{tree}/{n}" for n in expected])
        self.assertEqual(self.output("-r", tree + "/", "-a", "crc32").splitlines()[0].split(" ", 1)[1],
                         f"{tree}/.hidden")

    def test_a_dangling_link_is_reported_as_a_missing_file(self):
        for name in ("a", "c"):
            self.file(f"tree/{name}", name.encode())
        os.symlink(self.directory / "nowhere", self.directory / "tree" / "b")
        tree = self.directory / "tree"
        result = run("-r", str(tree), "-a", "crc32")
        self.assertEqual(result.returncode, 1)
        self.assertEqual([line.split(" ", 1)[1] for line in result.stdout.decode().splitlines()],
                         [f"{tree}/a", f"{tree}/c"])
        self.assertEqual(result.stderr.decode(), f"lumcrc: {tree}/b: No such file or directory\n")

    def test_files_among_the_arguments_stay_where_they_are(self):
        first, last = self.file("first", b"1"), self.file("last", b"2")
        inner = self.file("dir/inner", b"3")
        names = [line.split(" ", 1)[1] for line in self.output("-r", first, str(self.directory / "dir"), last).splitlines()]
        self.assertEqual(names, [first, inner, last])


class Pieces(WithFiles):
    def test_values_do_not_depend_on_the_piece_size(self):
        counting = self.file("counting", COUNTING)
        cases = [  # (arguments, CRC over 1000 counting bytes)
            (["--poly", "0x104C11DB7"], "59c095f4"),
            (["--poly", "0x104C11DB7", "--init", "0xFFFFFFFF"], "a7d7ba6b"),
            (["-a", "crc24a"], "1678a2"),
            (["--poly", "0x11021", "--init", "0xffff"], "3a35"),
            (["--poly", "0x1000000AF"], "16ebdba8"),
            (["--poly", "0x107"], "d7"),
            (["-a", "CRC-32/ISO-HDLC"], f"{zlib.crc32(COUNTING):08x}"),
        ]
        for arguments, expected in cases:
            for piece in ("1", "3", "16", "17", "999", "1000", "4096"):
                with self.subTest(arguments=arguments, piece=piece):
                    self.assertEqual(self.output(*arguments, "-j", "1", "--chunk-size", piece, counting),
                                     f"{expected} {counting}\n")
                    self.assertEqual(self.output(*arguments, "--chunk-size", piece, stdin=COUNTING), f"{expected} -\n")

    def test_files_beyond_the_default_piece_match_zlib_and_binascii(self):
        data = random.Random(1).randbytes(3 * 2**20 + 5)
        big = self.file("big", data)
        self.assertEqual(self.output("-a", "CRC-32/ISO-HDLC", big), f"{zlib.crc32(data):08x} {big}\n")
        self.assertEqual(self.output("-a", "xmodem", "-", stdin=data), f"{binascii.crc_hqx(data, 0):04x} -\n")
