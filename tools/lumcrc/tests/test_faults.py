"""Bad options and numbers refused before any input is read, bit mode, and buffers sized to the input."""

import os
import random
import subprocess

from support import DIGITS, LUMCRC, WithFiles, bitwise_crc_of_bits, by_name, catalogue, limited_memory, run


class UsageErrors(WithFiles):
    def test_bad_values_are_one_line_naming_the_option_and_exit_2(self):
        cases = [
            (["--poly", "0x1"], "polynomial 0x1 has no CRC width of 1 to 64 (give it with its top term)"),
            (["--poly", "0"], "polynomial 0x0 has no CRC width of 1 to 64"),
            (["--poly", "0x3FFFFFFFFFFFFFFFF"], "--poly: '0x3FFFFFFFFFFFFFFFF' is too large; the largest is 0x1ffffffffffffffff"),
            (["--poly", "36893488147419103232"], "is too large; the largest is 36893488147419103231"),
            (["--poly", "0x11021", "--init", "0x10000"], "init 0x10000 does not fit in 16 bits"),
            (["--poly", "0x11021", "--xorout", "0x1FFFF"], "xorout 0x1ffff does not fit in 16 bits"),
            (["--poly", "0x3", "--init", "0x2"], "init 0x2 does not fit in 1 bits"),
            (["--poly", "0x10000000000000000", "--init", "0x10000000000000000"], "--init: '0x10000000000000000' is too large"),
            (["--poly", "-0xFFFFFFFFFFFEEFDF"], "--poly: '-0xFFFFFFFFFFFEEFDF' has a sign"),
            (["--poly", "+0x11021"], "--poly: '+0x11021' has a sign"),
            (["--poly", ""], "--poly: '' is empty"),
            (["--poly", "0x"], "--poly: '0x' has no digits after 0x"),

            (["--poly", "0x11021", "--init", "010"], "--init: '010' starts with 0; octal is not taken"),
            (["--poly", "0x11021", "--init", "12a"], "--init: '12a' is not a number"),
            (["--poly", "0x11021", "--init", "0xG"], "--init: '0xG' is not a hex number"),
            (["--poly", "0x11021", "--init", " 1"], "--init: ' 1' is not a number"),
            (["--poly", "0x11021", "--init", "18446744073709551616"],
             "--init: '18446744073709551616' is too large; the largest is 18446744073709551615"),
            (["-a", "CRC-16/MODBUS", "--bits", "8"], "bit mode takes an MSB-first CRC; CRC-16/MODBUS is reflected"),
            (["-a", "CRC-82/DARC", "--bits", "8"], "CRC-82/DARC is reflected"),
            (["-a", "CRC-6/NR", "--bits", "8", "--dst-offset", "1"], "--src-offset and --dst-offset place the CRC as"),
            (["-a", "t10dif", "--bits", "8", "--src-offset", "2"], "the bit-stream exports do: crc16, crc24a, crc24b"),
            (["--bits", "0"], "--bits: '0' is below 1"),
            (["--bits", "8", "--src-offset", "-1"], "--src-offset: '-1' has a sign"),
            (["--bits", "8", "--dst-offset", "9"], "--dst-offset: '9' is above 8 (mod 32)"),
            (["--bits", "8", "--dst-offset", "41"], "--dst-offset: '41' is above 8 (mod 32)"),
            (["--chunk-size", "0"], "--chunk-size: '0' is below 1"),
            (["--chunk-size", "1073741825"], "--chunk-size: '1073741825' is too large"),
            (["-j", "0"], "--jobs: '0' is below 1"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = self.assertFails(2, message, *arguments, stdin=DIGITS)
                self.assertEqual(result.stdout, b"")

    def test_a_bad_command_line_says_why_in_plain_words_and_where_help_is(self):
        cases = [
            (["--no-such-option"], "lumcrc: unrecognized option '--no-such-option'"),
            (["-x"], "lumcrc: invalid option -- 'x'"),
            (["-a"], "lumcrc: option requires an argument -- 'a'"),
            (["--jobs"], "lumcrc: option '--jobs' requires an argument"),
            (["--list=1"], "lumcrc: option '--list' doesn't allow an argument"),
            (["--init", "1"], "lumcrc: --init is only meaningful with --poly"),
            (["--refin"], "lumcrc: --refin is only meaningful with --poly"),
            (["--quiet"], "lumcrc: --quiet is only meaningful with --check"),
            (["--strict"], "lumcrc: --strict is only meaningful with --check"),
            (["--src-offset", "1"], "lumcrc: --src-offset is only meaningful with --bits"),
            (["--cksum", "-a", "crc16"], "lumcrc: --cksum and --crc cannot be used together"),
            (["--tag", "-c"], "lumcrc: --tag and --check cannot be used together"),
            (["--poly", "0x11021", "-a", "crc16"], "lumcrc: --poly and --crc cannot be used together"),
            (["-b", "8", "--tag"], "lumcrc: --bits and --tag cannot be used together"),
            (["-z", "-c"], "lumcrc: --zero and --check cannot be used together"),
            (["-w"], "lumcrc: --warn is only meaningful with --check"),
            (["--ignore-missing"], "lumcrc: --ignore-missing is only meaningful with --check"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, stdin=DIGITS)
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode().splitlines(),
                                 [message, "Try 'lumcrc --help' for more information."])

    def test_an_option_given_again_takes_the_last_value(self):
        self.assertEqual(self.output("-a", "crc16", "-a", "crc24a", stdin=DIGITS), "cde703 -\n")
        self.assertEqual(self.output("--progress", "--no-progress", stdin=DIGITS), "cde703 -\n")

    def test_numbers_in_decimal_and_hex_in_either_case(self):
        for init in ("65535", "0xffff", "0XFFFF", "0x0000FFFF"):
            with self.subTest(init=init):
                self.assertEqual(self.output("--poly", "0x11021", "--init", init, stdin=DIGITS), "29b1 -\n")


class Output(WithFiles):
    def test_output_that_cannot_be_written_is_reported_and_exits_1(self):
        for arguments in (["--help"], ["--version"], ["--list"], ["--check-value"], []):
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as full:
                result = subprocess.run([LUMCRC, *arguments], input=DIGITS, stdout=full, stderr=subprocess.PIPE)
                self.assertEqual((result.returncode, result.stderr),
                                 (1, b"lumcrc: write error: No space left on device\n"))

    def test_help_is_plain_text_of_our_own(self):
        text = self.output("--help")
        self.assertTrue(text.startswith("Usage: lumcrc [OPTION]... [FILE]...\n"), text[:80])
        for clutter in ("Excludes", "Needs:", "TEXT ...", "Positionals"):
            self.assertNotIn(clutter, text)
        for option in ("--check", "--ignore-missing", "--strict", "--warn", "--zero", "--tag", "--cksum", "--bits"):
            self.assertIn(option, text)


class BitMode(WithFiles):
    def test_destination_bytes_as_the_bit_exports_place_them(self):
        cases = [  # (arguments, printed bytes)
            (["-a", "crc16", "--bits", "72"], "67 98"),
            (["-a", "crc24a", "--bits", "72", "--dst-offset", "4"], "30 70 de 0c"),
            (["-a", "crc24b", "--bits", "72", "--dst-offset", "7"], "00 a9 f7 11"),
            (["-a", "crc24c", "--bits", "72", "--dst-offset", "8"], "00 79 82 f4"),
            (["-a", "crc24c", "--bits", "72", "--dst-offset", "40"], "00 79 82 f4"),
            (["-a", "crc24a", "--bits", "72", "--src-offset", "3"], "0f 99 30"),
            (["-a", "crc16", "--bits", "9"], "ec 52"),  # message bytes 0x31 0x00: the low bit of "2" is 0
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.output(*arguments, stdin=DIGITS), f"{expected} -\n")

    def test_other_msb_first_crcs_of_the_first_bits_most_significant_first(self):
        # 38.212's gCRC6 and gCRC11, which liblumee9 lacks, and MSB-first models with an init, a final XOR or refout.
        rng = random.Random(38)
        payload = rng.randbytes(40)
        for model in by_name("CRC-6/NR", "CRC-11/NR", "CRC-24/NR-C", "CRC-12/UMTS", "CRC-64/WE", "CRC-3/GSM"):
            for bits in (1, 2, 7, 8, 9, 12, 20, 63, 64, 65, 319, 320):
                with self.subTest(model=model.name, bits=bits):
                    expected = model.hex(bitwise_crc_of_bits(model, payload, bits))
                    self.assertEqual(self.output("-a", model.name, "--bits", str(bits), stdin=payload),
                                     f"{expected} -\n")

    def test_whole_bytes_give_the_byte_crc(self):
        for name in ("CRC-6/NR", "CRC-11/NR"):
            with self.subTest(name=name):
                check = self.output("-a", name, "--check-value").split()[0]
                self.assertEqual(self.output("-a", name, "--bits", "72", stdin=DIGITS), f"{check} -\n")

    def test_reads_only_the_bytes_the_bit_length_covers(self):
        capture = self.file("capture", b"\xff\x01" + bytes(100))
        self.assertEqual(self.output("-a", "crc24a", "--bits", "9", capture), f"27 f5 58 {capture}\n")

    def test_a_short_input(self):
        self.assertFails(1, "has 2 bytes, 24 bits need 3", "--bits", "24", self.file("short", b"\x01\x02"))


class Buffers(WithFiles):
    def run_limited(self, *arguments, stdin=b""):
        return subprocess.run([LUMCRC, *arguments], input=stdin, capture_output=True, preexec_fn=limited_memory(400),
                              timeout=60)

    def setUp(self):
        super().setUp()
        if self.run_limited("--check-value").returncode != 0:
            self.skipTest("this build cannot run in 400 MiB of address space (a sanitizer build)")

    def test_a_huge_chunk_size_costs_no_more_than_the_input(self):
        digits = self.file("digits", DIGITS)
        result = self.run_limited("--chunk-size", "1073741824", "-j", "1", digits, "-", stdin=DIGITS)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout.decode(), f"cde703 {digits}\ncde703 -\n")

    def test_running_out_of_memory_is_reported_in_words(self):
        sparse = self.directory / "sparse"
        with open(sparse, "wb") as f:
            f.truncate(1 << 30)
        result = self.run_limited("--chunk-size", "1073741824", "-j", "1", str(sparse), str(sparse))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().splitlines(),
                         [f"lumcrc: {sparse}: cannot allocate 1.00 GiB to read into (see --chunk-size)"] * 2)


class LibraryRefusals(WithFiles):
    """liblumcrc refusing one call at a time (a preloaded library that does so): the tool says so, prints no CRC."""

    def setUp(self):
        super().setUp()
        self.refusing = os.environ.get("LUMCRC_REFUSING")
        if not self.refusing:
            self.skipTest("no refusing library (LUMCRC_REFUSING): the installed tool's run")
        if self.refused("", "--version").returncode != 0:
            self.skipTest("a preloaded library does not load here (a sanitizer build)")

    def refused(self, call, *arguments, stdin=b""):
        return run(*arguments, stdin=stdin, env={"LD_PRELOAD": self.refusing, "LUMCRC_REFUSE": call})

    def test_each_refusal_is_reported_and_nothing_printed(self):
        digits = self.file("digits", DIGITS)
        status = "liblumcrc: lumcrcStatusBadModel (-5)"
        cases = [  # (the call that refuses, arguments, exit status, the message)
            ("lumcrc_update", ["-a", "crc-32", digits], 1, f"lumcrc: {digits}: {status}"),
            ("lumcrc_update", ["-a", "crc-32", "-"], 1, f"lumcrc: -: {status}"),
            ("lumcrc_combine", ["-a", "crc-64/xz", "-j", "3", "--chunk-size", "2", digits], 1, f"lumcrc: {digits}: {status}"),
            ("lumcrc_compute_wide", ["--cksum", digits], 1, f"lumcrc: {digits}: {status}"),
            # A piece of many chunks, read by two threads taking turns: each chunk's CRC, then the joining.
            ("lumcrc_compute_wide", ["-a", "crc-32", "-j", "1", "--chunk-size", "1", digits], 1, f"lumcrc: {digits}: {status}"),
            ("lumcrc_combine", ["-a", "crc-32", "-j", "1", "--chunk-size", "1", digits], 1, f"lumcrc: {digits}: {status}"),
            ("lumcrc_compute_wide", ["-a", "CRC-82/DARC", "--check-value"], 1, f"lumcrc: {status}"),
            ("lumcrc_compute_bits", ["-a", "CRC-6/NR", "--bits", "9", digits], 1, f"lumcrc: {digits}: {status}"),
            ("lumcrc_model_by_name", ["-a", "crc-32", digits], 2, f"lumcrc: CRC-32/ISO-HDLC: {status}"),
            ("lumcrc_compute_wide", ["-a", "crc16", "--check-value"], 1, f"lumcrc: {status}"),
        ]
        for call, arguments, exit_code, message in cases:
            with self.subTest(call=call, arguments=arguments):
                result = self.refused(call, *arguments, stdin=DIGITS)
                self.assertEqual((result.returncode, result.stdout, result.stderr.decode()),
                                 (exit_code, b"", message + "\n"))

    def test_a_check_list_reports_the_file_as_unread(self):
        digits = self.file("digits", DIGITS)
        listing = self.output("-a", "crc-32", "--tag", digits).encode()
        result = self.refused("lumcrc_update", "-c", stdin=listing)
        self.assertEqual((result.returncode, result.stdout.decode()), (1, f"{digits}: FAILED open or read\n"))

    def test_a_tagged_line_of_a_refused_model_reports_its_file(self):
        digits = self.file("digits", DIGITS)
        listing = (self.output("-a", "crc-32", "--tag", digits) + self.output("-a", "crc-64/xz", "--tag", digits)).encode()
        result = self.refused("lumcrc_model_by_name", "-a", "crc24a", "-c", stdin=listing)
        self.assertEqual((result.returncode, result.stdout.decode()), (1, f"{digits}: FAILED open or read\n" * 2))

    def test_the_list_leaves_out_the_library_names_it_cannot_compute_and_fails(self):
        # The catalogue's rows are liblumcrc's catalogue as data; the library's own names need their model.
        result = self.refused("lumcrc_compute_wide", "--list")
        self.assertEqual(result.returncode, 1)
        rows = [row.split()[0] for row in result.stdout.decode().splitlines()[1:]]
        self.assertEqual(rows, [model.name for model in catalogue()])
        self.assertIn("lumcrc: crc32-msb: liblumcrc: lumcrcStatusBadModel (-5)\n", result.stderr.decode())
