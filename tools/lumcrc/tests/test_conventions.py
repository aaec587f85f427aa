"""--cksum byte for byte against the installed cksum, --version, --check-value and the manual page."""

import random
import re
import shutil
import subprocess
from pathlib import Path

from support import DIGITS, LUMCRC, WithFiles


class Cksum(WithFiles):
    def assertSameAsCksum(self, *names, stdin=b""):
        theirs = subprocess.run(["cksum", *names], input=stdin, capture_output=True)
        ours = subprocess.run([LUMCRC, "--cksum", *names], input=stdin, capture_output=True)
        self.assertEqual((ours.returncode, ours.stdout), (theirs.returncode, theirs.stdout), names)

    def test_files_of_every_length_class(self):
        rng = random.Random(2)
        names = [self.file(f"f{n}", rng.randbytes(n)) for n in (0, 1, 9, 255, 256, 65536, 65537, 1000003)]
        self.assertSameAsCksum(*names)
        self.assertSameAsCksum(self.file("digits", DIGITS), self.file("with space", b"x"), self.file("new\nline", b"y"))

    def test_standard_input_unnamed_and_named(self):
        self.assertSameAsCksum(stdin=DIGITS)
        self.assertSameAsCksum("-", stdin=DIGITS)
        self.assertSameAsCksum(stdin=b"")

    def test_several_jobs_give_the_same_line(self):
        big = self.file("big", random.Random(6).randbytes(5 * 2**20 + 7))
        theirs = subprocess.run(["cksum", big], capture_output=True, check=True).stdout.decode()
        self.assertEqual(self.output("--cksum", "-j", "4", big), theirs)


class Version(WithFiles):
    def test_the_version_record(self):
        lines = self.output("--version").splitlines()
        self.assertEqual(len(lines), 2, lines)
        self.assertRegex(lines[0], r"^lumcrc \d+\.\d+\.\d+$")
        version = lines[0].split()[1]
        self.assertRegex(lines[1], rf"^library: .+, version {re.escape(version)}.*, revision \d+, target \w+, built .+$")

    def test_the_check_value_needs_no_input(self):
        self.assertEqual(self.output("-a", "CRC-32/ISO-HDLC", "--check-value"), 'cbf43926 "123456789"\n')


class ManualPage(WithFiles):
    def page(self):
        tool = Path(LUMCRC).resolve()
        candidates = [tool.parent / "lumcrc.1", tool.parent.parent / "share" / "man" / "man1" / "lumcrc.1"]
        page = next((p for p in candidates if p.exists()), None)
        self.assertIsNotNone(page, candidates)
        return page

    def test_groff_renders_it_without_a_warning(self):
        if shutil.which("groff") is None:
            self.skipTest("no groff (groff-base)")
        result = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", str(self.page())], capture_output=True)
        self.assertEqual((result.returncode, result.stderr.decode()), (0, ""))

    def test_it_describes_every_option_of_the_help(self):
        text = self.page().read_text()
        options = set(re.findall(r"--([a-z][a-z-]+)", self.output("--help")))
        for option in sorted(options):
            with self.subTest(option=option):
                self.assertIn("\\-\\-" + option.replace("-", "\\-"), text)

    def test_it_is_a_page_of_its_own_with_nothing_of_the_build_machine(self):
        text = self.page().read_text()
        self.assertIn(".TH LUMCRC 1", text)
        for section in ("SYNOPSIS", "DESCRIPTION", "CHECK FILES", "CRCS", "ENVIRONMENT", "EXIT STATUS", "EXAMPLES"):
            self.assertIn(f".SH {section}", text)
        for clutter in ("help2man", "/usr/", "/work", "/tmp", "target ", "built "):
            self.assertNotIn(clutter, text)
