"""--tag lines, names escaped as coreutils escapes them, and --check reading them back with the lists of
sha256sum and rhash (--bsd, SFV, --simple), CRLF or not, in bounded memory."""

import shutil
import subprocess
import zlib

from support import DIGITS, LUMCRC, WithFiles, limited_memory, run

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

    def test_zero_ends_lines_with_nul_and_leaves_names_as_they_are(self):
        path = self.file("new\nline", DIGITS)
        self.assertEqual(self.output("-a", "crc-32", "-z", path, "-", stdin=DIGITS),
                         f"cbf43926 {path}\0cbf43926 -\0")
        self.assertEqual(self.output("-a", "crc-32", "-z", "--tag", path), f"CRC-32/ISO-HDLC ({path}) = cbf43926\0")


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

    def test_names_that_start_with_a_blank_or_a_star_come_back_whole(self):
        sums, paths = self.sums("-a", "crc-32", names=[" lead", "*star", "  two"])
        self.assertEqual(self.output("-a", "crc-32", "-c", sums), "".join(f"{p}: OK\n" for p in paths))

    def test_tag_lines_carry_their_crc_and_need_no_name(self):
        digits = self.file("digits", DIGITS)
        listing = "".join(self.output("-a", name, "--tag", digits) for name in ("crc-32c", "crc16", "kermit", "CRC-8/SMBUS"))
        sums = self.file("sums", listing.encode())
        self.assertEqual(self.output("-c", sums), f"{digits}: OK\n" * 4)
        self.assertEqual(self.output("-c", stdin=listing.encode()), f"{digits}: OK\n" * 4)

    def test_every_digit_of_odd_and_wide_crcs_is_read_back(self):
        # A digit that holds fewer than four bits, and digits beyond the low 64 bits.
        digits = self.file("digits", DIGITS)
        for name in ("CRC-6/NR", "CRC-12/UMTS", "CRC-64/XZ", "CRC-82/DARC"):
            line = self.output("-a", name, "--tag", digits)
            crc = line.split(" = ")[1].strip()
            with self.subTest(name=name):
                self.assertEqual(self.output("-c", stdin=line.encode()), f"{digits}: OK\n")
                plain = self.file("plain", self.output("-a", name, digits).encode())
                self.assertEqual(self.output("-a", name, "-c", plain), f"{digits}: OK\n")
                for position in (0, len(crc) - 1):
                    changed = crc[:position] + ("1" if crc[position] == "0" else "0") + crc[position + 1:]
                    result = run("-c", stdin=line.replace(crc, changed).encode())
                    self.assertEqual((result.returncode, result.stdout.decode()), (1, f"{digits}: FAILED\n"))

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


def crlf(text):
    return text.replace("\n", "\r\n")


class ListsOfOtherTools(WithFiles):
    NAMES = ["digits", "with space", "deadbeef"]  # the last one's name reads as a CRC too

    def rhash_lists(self, paths):
        """rhash's --bsd, --sfv and --simple lists, from rhash itself when it is installed."""
        if shutil.which("rhash"):
            return [subprocess.run(["rhash", form, *paths], capture_output=True, check=True,
                                   cwd=self.directory).stdout.decode() for form in ("--bsd", "--sfv", "--simple")]
        crcs = [zlib.crc32((self.directory / p).read_bytes()) for p in paths]
        sfv_header = "; Generated by RHash v1.4.3 on 2027-01-02 at 19:01.13\n;\n" + "".join(
            f";            9  19:01.13 2027-01-02 {p}\n" for p in paths)
        return ["".join(f"CRC32 ({p}) = {c:08x}\n" for p, c in zip(paths, crcs)),
                sfv_header + "".join(f"{p} {c:08X}\n" for p, c in zip(paths, crcs)),
                "".join(f"{c:08x}  {p}\n" for p, c in zip(paths, crcs))]

    def test_rhash_lists_check_crlf_or_not(self):
        for name in self.NAMES:
            self.file(name, name.encode())
        bsd, sfv, simple = self.rhash_lists(self.NAMES)
        expected = "".join(f"{n}: OK\n" for n in self.NAMES)
        for label, listing, arguments in [("bsd", bsd, []), ("sfv", sfv, []), ("simple", simple, ["-a", "crc32"])]:
            for text in (listing, crlf(listing)):
                with self.subTest(form=label, crlf=text != listing):
                    result = run(*arguments, "-c", stdin=text.encode(), cwd=self.directory)
                    self.assertEqual((result.returncode, result.stderr.decode(), result.stdout.decode()),
                                     (0, "", expected))

    def test_a_changed_file_fails_in_an_sfv_list(self):
        for name in self.NAMES:
            self.file(name, name.encode())
        sfv = self.rhash_lists(self.NAMES)[1]
        self.file("digits", b"changed")
        result = run("-c", stdin=sfv.encode(), cwd=self.directory)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(), ["digits: FAILED", "with space: OK", "deadbeef: OK"])

    def test_sha256sums_forms_blank_and_comment_lines_as_sha256sum_takes_them(self):
        paths = [self.file(name, name.encode()) for name in ("text", "binary")]
        crcs = [zlib.crc32(name.encode()) for name in ("text", "binary")]
        ours = f"# made by hand\n\n{crcs[0]:08x}  {paths[0]}\n\n{crcs[1]:08x} *{paths[1]}\n# end\n"
        digests = [subprocess.run(["sha256sum", *mode, p], capture_output=True, check=True).stdout.decode()
                   for mode, p in (([], paths[0]), (["-b"], paths[1]))]
        theirs = f"# made by hand\n\n{digests[0]}\n{digests[1]}# end\n"
        for text, listing in ((ours, theirs), (crlf(ours), crlf(theirs))):
            with self.subTest(crlf=text != ours):
                expected = subprocess.run(["sha256sum", "-c"], input=listing.encode(), capture_output=True)
                result = run("-a", "crc32", "-c", stdin=text.encode())
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (expected.returncode, expected.stdout, b""))


class CheckOptions(WithFiles):
    def listing(self, *lines):
        return self.file("sums", "".join(f"{line}\n" for line in lines).encode())

    def test_ignore_missing_as_sha256sum_has_it(self):
        digits = self.file("digits", DIGITS)
        missing = str(self.directory / "missing")
        sums = self.listing(f"cbf43926 {digits}", f"cbf43926 {missing}")
        result = run("-a", "crc32", "-c", "--ignore-missing", sums)
        self.assertEqual((result.returncode, result.stdout.decode(), result.stderr), (0, f"{digits}: OK\n", b""))
        only_missing = self.listing(f"cbf43926 {missing}")
        self.assertFails(1, f"{only_missing}: no file was verified", "-a", "crc32", "-c", "--ignore-missing",
                         only_missing)
        unreadable = self.listing(f"cbf43926 {self.directory}")  # a directory is there: still a failure
        self.assertEqual(run("-a", "crc32", "-c", "--ignore-missing", unreadable).returncode, 1)

    def test_strict_fails_and_warn_names_each_improper_line(self):
        digits = self.file("digits", DIGITS)
        sums = self.listing(f"cbf43926 {digits}", "", "nonsense", "# fine", "cbf4392 short")
        plain = run("-a", "crc32", "-c", sums)
        self.assertEqual((plain.returncode, plain.stderr.decode()),
                         (0, "lumcrc: WARNING: 2 lines are improperly formatted\n"))
        self.assertEqual(run("-a", "crc32", "-c", "--strict", sums).returncode, 1)
        warned = run("-a", "crc32", "-c", "-w", sums)
        self.assertEqual((warned.returncode, warned.stderr.decode().splitlines()), (0, [
            f"lumcrc: {sums}: 3: improperly formatted CRC line",
            f"lumcrc: {sums}: 5: improperly formatted CRC line",
            "lumcrc: WARNING: 2 lines are improperly formatted",
        ]))


class BoundedLists(WithFiles):
    def run_limited(self, *arguments):
        return subprocess.run([LUMCRC, *arguments], capture_output=True, preexec_fn=limited_memory(400), timeout=30)

    def setUp(self):
        super().setUp()
        if self.run_limited("--check-value").returncode != 0:
            self.skipTest("this build cannot run in 400 MiB of address space (a sanitizer build)")

    def test_an_endless_line_ends_the_list_with_a_message(self):
        digits = self.file("digits", DIGITS)
        long_line = self.file("long", b"a" * (1 << 26) + f"\ncde703 {digits}\n".encode())
        for listing in (long_line, "/dev/zero"):
            with self.subTest(listing=listing):
                result = self.run_limited("-c", listing)
                self.assertEqual((result.returncode, result.stdout), (1, b""))
                self.assertEqual(result.stderr.decode().splitlines(), [
                    f"lumcrc: {listing}: line 1 is longer than 65536 bytes: not read further",
                    "lumcrc: WARNING: 1 line is improperly formatted",
                ])


class LineContents(WithFiles):
    def test_a_nul_makes_a_line_improper(self):
        digits = self.file("d9", DIGITS)
        result = run("-c", stdin=f"cde703 {digits}\0junk\ncde703 {digits}\n".encode())
        self.assertEqual((result.returncode, result.stdout.decode()), (0, f"{digits}: OK\n"))
        self.assertEqual(result.stderr.decode(), "lumcrc: WARNING: 1 line is improperly formatted\n")

    def test_many_lines_are_checked_in_order(self):
        digits = self.file("digits", DIGITS)
        lines = 5000  # several batches
        result = run("-c", "--quiet", stdin=(f"cde703 {digits}\n" * lines + "000000 " + digits + "\n").encode())
        self.assertEqual((result.returncode, result.stdout.decode()), (1, f"{digits}: FAILED\n"))
