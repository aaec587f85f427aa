"""--tag lines, names escaped as coreutils escapes them, and --check reading both forms back."""

import subprocess
import zlib

from support import DIGITS, WithFiles, run

AWKWARD_NAMES = ["plain", "with space", "new\nline", "back\\slash", "carriage\rreturn", "a (b) = c"]


class Lines(WithFiles):
    def test_the_tag_form(self):
        digits = self.file("digits", DIGITS)
        self.assertEqual(self.output("-a", "crc-32", "--tag", digits), f"CRC-32/ISO-HDLC ({digits}) = cbf43926\n")
        self.assertEqual(self.output("-a", "crc24a", "--tag", stdin=DIGITS), "crc24a (-) = cde703\n")

    def test_names_are_escaped_as_sha256sum_escapes_them(self):
        for name in AWKWARD_NAMES:
            with self.subTest(name=name):
                path = self.file(name, DIGITS)
                ours_tag = self.output("-a", "crc-32", "--tag", path)
                ours_plain = self.output("-a", "crc-32", path)
                theirs = subprocess.run(["sha256sum", "--tag", path], capture_output=True, check=True).stdout.decode()
                lead, _, rest = theirs.partition("SHA256 ")
                escaped_name = rest.rsplit(") = ", 1)[0][1:]
                self.assertEqual(ours_tag, f"{lead}CRC-32/ISO-HDLC ({escaped_name}) = cbf43926\n")
                self.assertEqual(ours_plain, f"{lead}cbf43926 {escaped_name}\n")


class Check(WithFiles):
    def sums(self, *arguments, names=AWKWARD_NAMES, content=DIGITS):
        paths = [self.file(name, content) for name in names]
        listing = self.output(*arguments, *paths)
        return self.file("sums", listing.encode()), paths

    def test_verifies_what_tag_and_plain_lines_say(self):
        for form in (["-a", "CRC-16/MODBUS", "--tag"], ["-a", "CRC-16/MODBUS"]):
            with self.subTest(form=form):
                sums, paths = self.sums(*form)
                result = run("-a", "modbus", "-c", sums)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                listing = subprocess.run(["sha256sum", *paths], capture_output=True, check=True).stdout
                theirs = subprocess.run(["sha256sum", "-c"], input=listing, capture_output=True, check=True).stdout
                self.assertEqual(result.stdout, theirs)

    def test_tag_lines_carry_their_crc_and_need_no_name(self):
        digits = self.file("digits", DIGITS)
        listing = "".join(self.output("-a", name, "--tag", digits) for name in ("crc-32c", "crc16", "kermit", "CRC-8/SMBUS"))
        sums = self.file("sums", listing.encode())
        self.assertEqual(self.output("-c", sums), f"{digits}: OK\n" * 4)
        self.assertEqual(self.output("-c", stdin=listing.encode()), f"{digits}: OK\n" * 4)

    def test_poly_tags_are_checked_with_the_polynomial_given(self):
        digits = self.file("digits", DIGITS)
        arguments = ["--poly", "0x11021", "--refin", "--refout"]
        sums = self.file("sums", self.output(*arguments, "--tag", digits).encode())
        self.assertEqual(self.output(*arguments, "-c", sums), f"{digits}: OK\n")

    def test_a_changed_file_fails_and_a_missing_one_cannot_be_read(self):
        sums, paths = self.sums("-a", "crc-32", "--tag", names=["same", "changed", "gone"])
        self.file("changed", b"12345678")
        (self.directory / "gone").unlink()
        result = run("-c", sums)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(),
                         [f"{paths[0]}: OK", f"{paths[1]}: FAILED", f"{paths[2]}: FAILED open or read"])
        self.assertEqual(result.stderr.decode().splitlines(), [
            f"lumcrc: {paths[2]}: No such file or directory",
            "lumcrc: WARNING: 1 listed file could not be read",
            "lumcrc: WARNING: 1 computed CRC did NOT match",
        ])

    def test_quiet_prints_the_failures_only_and_status_nothing(self):
        sums, paths = self.sums("-a", "crc-32", "--tag", names=["same", "changed"])
        self.file("changed", b"")
        quiet = run("-c", "--quiet", sums)
        self.assertEqual((quiet.returncode, quiet.stdout.decode()), (1, f"{paths[1]}: FAILED\n"))
        status = run("-c", "--status", sums)
        self.assertEqual((status.returncode, status.stdout, status.stderr), (1, b"", b""))
        self.file("changed", DIGITS)
        self.assertEqual(run("-c", "--status", sums).returncode, 0)

    def test_improper_lines_are_counted_and_a_list_without_proper_ones_fails(self):
        digits = self.file("digits", DIGITS)
        listing = (f"cbf43926 {digits}\n"        # proper
                   f"cbf4392 {digits}\n"          # seven digits for a width of 32
                   f"NOPE ({digits}) = cbf43926\n"  # no such CRC
                   f"xyz {digits}\n"
                   "\\cbf43926 bad\\escape\n")
        result = run("-a", "crc-32", "-c", stdin=listing.encode())
        self.assertEqual((result.returncode, result.stdout.decode()), (0, f"{digits}: OK\n"))
        self.assertEqual(result.stderr.decode(), "lumcrc: WARNING: 4 lines are improperly formatted\n")
        empty = self.file("empty-list", b"garbage\n")
        self.assertFails(1, f"{empty}: no properly formatted CRC lines found", "-c", "--status", empty)

    def test_a_list_that_cannot_be_read(self):
        self.assertFails(1, "No such file or directory", "-c", str(self.directory / "missing"))
        self.assertFails(1, "Is a directory", "-c", str(self.directory))

    def test_checks_large_files_in_pieces(self):
        data = bytes(range(256)) * 40000
        big = self.file("big", data)
        sums = self.file("sums", f"CRC-32/ISO-HDLC ({big}) = {zlib.crc32(data):08x}\n".encode())
        self.assertEqual(self.output("-c", "-j", "4", "--chunk-size", "4096", sums), f"{big}: OK\n")
