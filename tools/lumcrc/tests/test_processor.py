"""A processor without AVX is refused in one line at start, under qemu-user's emulated Westmere (PCLMULQDQ, no AVX)."""

import shutil
import subprocess
import unittest

from support import DIGITS, LUMCRC

QEMU = shutil.which("qemu-x86_64-static")


def under_qemu(cpu, *arguments):
    return subprocess.run([QEMU, "-cpu", cpu, LUMCRC, *arguments], input=DIGITS, capture_output=True, timeout=120)


@unittest.skipIf(QEMU is None, "no qemu-x86_64-static (qemu-user-static)")
class WithoutAvx(unittest.TestCase):
    def setUp(self):
        # The emulator's own processor with AVX runs the tool: the refusal below is Westmere's alone.
        if under_qemu("max", "--check-value").stdout != b'cde703 "123456789"\n':
            self.skipTest("this build does not run under qemu-user (a sanitizer build)")

    def test_every_command_is_refused_before_anything_runs(self):
        for arguments in (["--check-value"], ["-a", "crc-32"], ["--version"], ["--help"], ["--no-such-option"]):
            with self.subTest(arguments=arguments):
                result = under_qemu("Westmere", *arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", b"lumcrc: this build needs a processor with AVX and PCLMULQDQ\n"))


if __name__ == "__main__":
    unittest.main()
