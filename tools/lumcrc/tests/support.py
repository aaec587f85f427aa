"""What the lumcrc tests share: the tool under test, scratch files, the catalogue and a reference CRC."""

import os
import resource
import subprocess
import tempfile
import unittest
from dataclasses import dataclass
from pathlib import Path

from crccheck.crc import Crc  # Debian's python3-crccheck: the reference for every model

LUMCRC = os.environ["LUMCRC"]  # the built tool in ctest, the installed one after packaging
CATALOGUE = Path(__file__).resolve().parents[3] / "data" / "crc-catalogue.tsv"
DIGITS = b"123456789"
# The names the tool's neighbours use (zlib, rhash, SFV, cksum -a crc32b) beside the catalogue's aliases.
COMMON_NAMES = {"CRC-32/ISO-HDLC": ["crc32", "crc32b"], "CRC-32/ISCSI": ["crc32c"]}


def run(*arguments, stdin=b"", env=None, **options):
    environment = dict(os.environ, **(env or {}))
    return subprocess.run([LUMCRC, *arguments], input=stdin, capture_output=True, timeout=120, env=environment,
                          **options)


def limited_memory(megabytes):
    """A preexec_fn that caps the address space."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))
    return limit


@dataclass
class Model:
    name: str
    width: int
    poly: int  # without the top term, as published
    init: int
    refin: bool
    refout: bool
    xorout: int
    check: int
    residue: int
    aliases: list

    def reference(self, data):
        return Crc(self.width, self.poly, self.init, self.refin, self.refout, self.xorout).calc(data)

    def hex(self, value):
        return f"{value:0{(self.width + 3) // 4}x}"

    def parameters(self):
        """The model as --poly and its options."""
        arguments = ["--poly", hex(self.poly | 1 << self.width), "--init", hex(self.init), "--xorout", hex(self.xorout)]
        return arguments + ["--refin"] * self.refin + ["--refout"] * self.refout


def catalogue():
    models = []
    for line in CATALOGUE.read_text().splitlines():
        if not line.startswith("CRC-"):
            continue
        f = (line.split("\t") + [""])[:10]
        models.append(Model(f[0], int(f[1]), int(f[2], 16), int(f[3], 16), f[4] == "true", f[5] == "true",
                            int(f[6], 16), int(f[7], 16), int(f[8], 16), [a for a in f[9].split(",") if a]))
    return models


def by_name(*names):
    """The catalogue's models of these names, in that order."""
    models = {m.name: m for m in catalogue()}
    return [models[name] for name in names]


def bitwise_crc_of_bits(model, data, bit_count):
    """An MSB-first model's CRC of the first bit_count bits of data, the top bit of each byte first, one at a time."""
    register, top = model.init, 1 << (model.width - 1)
    for position in range(bit_count):
        bit = data[position // 8] >> (7 - position % 8) & 1
        feedback = bool(register & top) != bool(bit)
        register = (register << 1) & ((1 << model.width) - 1)
        if feedback:
            register ^= model.poly
    if model.refout:
        register = int(f"{register:0{model.width}b}"[::-1], 2)
    return register ^ model.xorout


class WithFiles(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.directory = Path(directory.name)

    def file(self, name, content):
        path = self.directory / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
        return str(path)

    def output(self, *arguments, stdin=b"", env=None):
        result = run(*arguments, stdin=stdin, env=env)
        self.assertEqual((result.returncode, result.stderr.decode()), (0, ""), arguments)
        return result.stdout.decode()

    def assertFails(self, exit_code, message, *arguments, stdin=b""):
        """One line on standard error that starts with lumcrc: and holds message."""
        result = run(*arguments, stdin=stdin)
        self.assertEqual(result.returncode, exit_code, (arguments, result.stderr))
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("lumcrc: "), lines)
        self.assertIn(message, lines[0])
        return result
