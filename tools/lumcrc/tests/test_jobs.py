"""-j: one file in pieces on several threads, combined; several files, output in argument order."""

import os
import random
import subprocess
import time
import zlib

from support import LUMCRC, WithFiles, by_name, run

DATA = random.Random(9).randbytes(1000)


class OneFileInPieces(WithFiles):
    def test_any_split_gives_the_crc_of_the_whole(self):
        path = self.file("data", DATA)
        # Both bit orders, odd widths, crossed ones (refin without refout), 64 bits, and CRC-82/DARC,
        # which is read in one piece whatever -j says.
        models = by_name("CRC-3/ROHC", "CRC-6/NR", "CRC-8/ROHC", "CRC-8/AUTOSAR", "CRC-11/NR", "CRC-12/UMTS",
                         "CRC-16/MODBUS", "CRC-16/GENIBUS", "CRC-24/BLE", "CRC-24/OS-9", "CRC-31/PHILIPS",
                         "CRC-32/ISO-HDLC", "CRC-32/ISCSI", "CRC-32/BZIP2", "CRC-32/XFER", "CRC-40/GSM", "CRC-64/XZ",
                         "CRC-64/WE", "CRC-64/NVME", "CRC-82/DARC")
        for model in models:
            expected = f"{model.hex(model.reference(DATA))} {path}\n"
            for jobs, chunk in [(2, "500"), (3, "7"), (4, "1"), (7, "100"), (4, "999"), (16, "64")]:
                with self.subTest(model=model.name, jobs=jobs, chunk=chunk):
                    self.assertEqual(self.output("-a", model.name, "-j", str(jobs), "--chunk-size", chunk, path),
                                     expected)

    def test_parameters_given_by_hand_combine_too(self):
        path = self.file("data", DATA)
        for arguments in (["--poly", "0x1F0000001", "--init", "0xDEADBEEF", "--refin", "--xorout", "0x12345678"],
                          ["--poly", "0x1000000000000001B", "--init", "0x123456789ABCDEF", "--refout"],
                          ["--poly", "0x25", "--init", "0x1", "--refin", "--refout", "--xorout", "0x1F"]):
            with self.subTest(arguments=arguments):
                one = self.output(*arguments, "-j", "1", path)
                self.assertEqual(self.output(*arguments, "-j", "5", "--chunk-size", "3", path), one)

    def test_a_large_file_on_default_settings(self):
        data = random.Random(3).randbytes(40 * 2**20 + 3)
        path = self.file("large", data)
        for jobs in ("1", "4", "8"):
            with self.subTest(jobs=jobs):
                self.assertEqual(self.output("-a", "crc-32", "-j", jobs, path), f"{zlib.crc32(data):08x} {path}\n")

    def test_cksum_with_the_length_folded_in_after_the_pieces(self):
        for size in (0, 1, 255, 256, 1000, 65536 * 3 + 1):  # lengths of one, two and three bytes
            path = self.file(f"data-{size}", random.Random(size).randbytes(size))
            expected = subprocess.run(["cksum", path], capture_output=True, check=True).stdout.decode()
            with self.subTest(size=size):
                self.assertEqual(self.output("--cksum", "-j", "4", "--chunk-size", "7", path), expected)


class SeveralFiles(WithFiles):
    def test_output_keeps_the_order_of_the_arguments(self):
        rng = random.Random(4)
        sizes = [8 * 2**20, 0, 1, 5 * 2**20, 17, 2**20 + 1, 3] * 3
        paths, expected = [], []
        for i, size in enumerate(sizes):
            data = rng.randbytes(size)
            paths.append(self.file(f"f{i}", data))
            expected.append(f"{zlib.crc32(data):08x} {paths[-1]}")
        missing = str(self.directory / "missing")
        result = run("-a", "CRC-32/ISO-HDLC", "-j", "4", "--chunk-size", "65536", *paths[:5], missing, *paths[5:])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode().splitlines(), expected)
        self.assertEqual(result.stderr.decode(), f"lumcrc: {missing}: No such file or directory\n")


class DefaultJobs(WithFiles):
    def threads_while_waiting(self, cpus, *arguments):
        """The tool's threads once it waits on an empty pipe, run on the given CPUs only."""
        with subprocess.Popen([LUMCRC, *arguments], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              preexec_fn=lambda: os.sched_setaffinity(0, cpus)) as process:
            tasks = f"/proc/{process.pid}/task"
            counts = []
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and (len(counts) < 5 or len(set(counts[-5:])) > 1):
                counts.append(len(os.listdir(tasks)))
                time.sleep(0.05)
            process.stdin.close()
            process.wait(timeout=30)
        return counts[-1]

    def test_one_job_per_cpu_of_the_affinity_mask(self):
        # Against the same run with -j given, which counts a sanitizer's own threads too.
        allowed = sorted(os.sched_getaffinity(0))
        for cpus in ({allowed[0]}, set(allowed[:2])):
            with self.subTest(cpus=cpus):
                self.assertEqual(self.threads_while_waiting(cpus),
                                 self.threads_while_waiting(cpus, "-j", str(len(cpus))))
