"""The progress line on a terminal, through a pseudo-terminal, and its absence elsewhere."""

import os
import pty
import subprocess
import tempfile
import time
import unittest
import zlib

from support import DIGITS, LUMCRC

SLOW_START = 1.6  # seconds the input stalls: past the second after which progress shows


def slow_run(*arguments, stderr_terminal):
    """Runs the tool on standard input that stalls a while; returns (stdout, stderr) as bytes."""
    master = slave = None
    if stderr_terminal:
        master, slave = pty.openpty()
    with subprocess.Popen([LUMCRC, *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=slave if stderr_terminal else subprocess.PIPE) as process:
        if slave is not None:
            os.close(slave)
        process.stdin.write(DIGITS * 1000)
        process.stdin.flush()
        time.sleep(SLOW_START)
        process.stdin.write(DIGITS)
        process.stdin.close()
        stdout = process.stdout.read()
        stderr = read_terminal(master) if stderr_terminal else process.stderr.read()
        process.wait(timeout=30)
    return process.returncode, stdout, stderr


def read_terminal(master):
    text = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the terminal closes with the tool
            break
        if not chunk:
            break
        text += chunk
    os.close(master)
    return text


class Progress(unittest.TestCase):
    def test_a_file_shows_its_size_and_the_time_left(self):
        # A sparse file read one byte per call is slow enough to watch; the tool is stopped once it is seen.
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "sparse")
            with open(path, "wb") as f:
                f.truncate(64 << 20)
            master, slave = pty.openpty()
            with subprocess.Popen([LUMCRC, "-j", "1", "--chunk-size", "1", path], stdout=subprocess.DEVNULL,
                                  stderr=slave) as process:
                os.close(slave)
                seen = b""
                deadline = time.monotonic() + 60
                while b" left" not in seen and time.monotonic() < deadline:
                    seen += os.read(master, 4096)
                process.kill()
            os.close(master)
        self.assertRegex(seen.decode(), rf"\rlumcrc: {path}: [\d.]+ (B|KiB|MiB) of 64.00 MiB, [\d.]+ (B|KiB|MiB)/s, "
                                        r"\d+:\d\d:\d\d left\x1b\[K")

    def assertProgressShownAndErased(self, stderr):
        text = stderr.decode()
        self.assertIn("\rlumcrc: -: ", text)
        self.assertRegex(text, r"\d+(\.\d+)? (B|KiB)/s")
        self.assertTrue(text.endswith("\r\x1b[K"), repr(text[-40:]))

    def test_a_slow_input_on_a_terminal_shows_progress_then_erases_it(self):
        status, stdout, stderr = slow_run("-a", "crc-32", stderr_terminal=True)
        self.assertEqual((status, stdout), (0, b"%08x -\n" % zlib.crc32(DIGITS * 1001)))
        self.assertProgressShownAndErased(stderr)
        self.assertIn("8.79 KiB", stderr.decode())  # the 9000 bytes read before the stall

    def test_no_progress_silences_the_terminal(self):
        status, _, stderr = slow_run("--no-progress", stderr_terminal=True)
        self.assertEqual((status, stderr), (0, b""))

    def test_nothing_when_standard_error_is_no_terminal(self):
        status, _, stderr = slow_run(stderr_terminal=False)
        self.assertEqual((status, stderr), (0, b""))

    def test_progress_forces_it_anywhere(self):
        status, _, stderr = slow_run("--progress", stderr_terminal=False)
        self.assertEqual(status, 0)
        self.assertProgressShownAndErased(stderr)
