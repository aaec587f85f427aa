"""The package as a user meets it: the processor check made at import, before
the library is loaded, and the wheel's metadata."""

import importlib.metadata
import os
import platform
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

import lumee9
from lumee9 import _cpu

QEMU = shutil.which("qemu-x86_64-static")
NO_AVX = "this build needs a processor with AVX and PCLMULQDQ"
# The generic CRC runs PCLMULQDQ without asking the core: it is what dies first without the check.
PROBE = "import lumee9; print(lumee9.crc(b'123456789', 0x1000000AF, opt_poly=lumee9.OptPoly(0x1000000AF)))"
SOURCE = Path(__file__).resolve().parents[2]

# CPUID leaf 1's ECX bits and XCR0's state bits that the check reads.
PCLMUL, OSXSAVE, AVX = 1 << 1, 1 << 27, 1 << 28
X87, SSE, YMM, ZMM = 1, 2, 4, 0xE0


class ProcessorCheck(unittest.TestCase):
    def test_the_decision_on_cpuid_and_xcr0(self):
        cases = [  # (name, ecx, xcr0, runs)
            ("AVX and PCLMULQDQ, YMM saved", PCLMUL | OSXSAVE | AVX, X87 | SSE | YMM, True),
            ("AVX-512 state saved as well", PCLMUL | OSXSAVE | AVX, X87 | SSE | YMM | ZMM, True),
            ("the OS does not save YMM", PCLMUL | OSXSAVE | AVX, X87 | SSE, False),
            ("the OS does not save SSE", PCLMUL | OSXSAVE | AVX, X87 | YMM, False),
            ("no XGETBV to ask", PCLMUL | AVX, X87 | SSE | YMM, False),
            ("no PCLMULQDQ", OSXSAVE | AVX, X87 | SSE | YMM, False),
            ("no AVX", PCLMUL | OSXSAVE, X87 | SSE | YMM, False),
            ("nothing", 0, 0, False),
        ]
        for name, ecx, xcr0, runs in cases:
            with self.subTest(name):
                self.assertIs(_cpu.runs_the_library(ecx, xcr0), runs)

    def test_this_processor_runs_it(self):
        self.assertTrue(_cpu.processor_runs_the_library())


@unittest.skipUnless(QEMU and platform.machine() == "x86_64", "needs qemu-x86_64-static on x86-64")
@unittest.skipIf("LD_PRELOAD" in os.environ, "a preloaded runtime (a sanitizer's) would load under emulation as well")
class OnOtherProcessors(unittest.TestCase):
    """The interpreter under qemu-user as another processor, the package under test on its path."""

    def run_on(self, cpu):
        env = dict(os.environ, PYTHONPATH=str(Path(lumee9.__file__).resolve().parents[1]))
        return subprocess.run([QEMU, "-cpu", cpu, sys.executable, "-c", PROBE], env=env, capture_output=True,
                              text=True, timeout=300)

    def test_without_avx_or_pclmulqdq_import_refuses_in_one_line(self):
        for cpu in ("Westmere", "max,-pclmulqdq"):  # neither AVX nor XSAVE; AVX and AVX2 without PCLMULQDQ
            with self.subTest(cpu=cpu):
                result = self.run_on(cpu)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.strip().splitlines()[-1], f"ImportError: {NO_AVX}")
                self.assertEqual(result.stdout, "")

    def test_with_them_the_package_works(self):
        for cpu in ("SandyBridge", "max"):  # AVX without AVX2, and everything qemu has
            with self.subTest(cpu=cpu):
                result = self.run_on(cpu)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, f"{0xBD0BE338}\n")


class WheelMetadata(unittest.TestCase):
    def setUp(self):
        try:
            self.metadata = importlib.metadata.metadata("lumee9")
        except importlib.metadata.PackageNotFoundError:
            self.skipTest("not installed from the wheel: no metadata to read")

    def test_licence_authors_and_home_page(self):
        self.assertEqual(self.metadata["License"], "MIT")
        self.assertIn("License :: OSI Approved :: MIT License", self.metadata.get_all("Classifier"))
        self.assertEqual(self.metadata["Author"], "the lumee9 developers")
        urls = dict(url.split(", ", 1) for url in self.metadata.get_all("Project-URL"))
        self.assertTrue(urls["Homepage"].startswith("https://"), urls)

    def test_the_description_is_the_readme(self):
        self.assertEqual(self.metadata["Description-Content-Type"], "text/markdown")
        readme = SOURCE / "README.md"
        if not readme.exists():
            self.skipTest("no source tree beside the tests")
        self.assertEqual(self.metadata.get_payload().strip(), readme.read_text().strip())


if __name__ == "__main__":
    unittest.main()
