"""Long calls let other threads run: the GIL is released from the same size on
in every call that computes a CRC."""

import sys
import threading
import time
import unittest

import lumee9

try:
    import numpy
except ImportError:
    numpy = None

LONG = bytes(1 << 25)  # 32 MiB of zeros: a few milliseconds per call


def counter_advances_during(call, attempts):
    """Whether a counting thread moves while call() runs, in any of the attempts.
    With a switch interval far beyond the test the interpreter never takes the
    GIL from a thread, so between two reads of the count in this thread the
    counter can only move while the call has let the GIL go. It gives the GIL
    up at every step, so that this thread has it back as soon as the call ends."""
    count = 0
    stop = False

    def counter():
        nonlocal count
        while not stop:
            count += 1
            time.sleep(0)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)
    thread = threading.Thread(target=counter)
    thread.start()
    try:
        for _ in range(attempts):
            before = count
            call()
            if count != before:
                return True
        return False
    finally:
        stop = True
        thread.join()
        sys.setswitchinterval(interval)


def long_calls():
    """(name, call) for each kind of call, on LONG or as long."""
    table = lumee9.OptPoly(0x1000000AF)
    frame = bytearray(4)
    calls = [
        ("fixed CRC", lambda: lumee9.crc24a(LONG)),
        ("bits", lambda: lumee9.crc24a.bits(LONG, 8 * len(LONG))),
        ("bits_into", lambda: lumee9.crc16.bits_into(LONG, 8 * len(LONG) - 3, frame, dst_bit_offset=4)),
        ("crc", lambda: lumee9.crc(LONG, 0x1000000AF, opt_poly=table)),
        ("crc32", lambda: lumee9.crc32(LONG)),
        ("Crc.update", lambda: lumee9.new("CRC-32/ISCSI").update(LONG)),
        ("Crc.check_codeword", lambda: lumee9.models.CRC_64_XZ.check_codeword(LONG)),
    ]
    if numpy is not None:
        rows = numpy.zeros((1 << 10, 1 << 13), dtype=numpy.uint8)
        calls += [("attach", lambda: lumee9.crc24a.attach(rows)), ("check", lambda: lumee9.crc24a.check(rows))]
    return calls


class LongCalls(unittest.TestCase):
    def test_let_other_threads_run(self):
        for name, call in long_calls():
            with self.subTest(call=name):
                self.assertTrue(counter_advances_during(call, attempts=20))

    def test_below_the_release_size_hold_the_gil(self):
        # The measure itself: the same calls, the release size set above them, never let the counter move.
        previous = lumee9._ext._set_gil_release_bytes(1 << 40)
        try:
            for name, call in long_calls():
                with self.subTest(call=name):
                    self.assertFalse(counter_advances_during(call, attempts=3))
        finally:
            lumee9._ext._set_gil_release_bytes(previous)


if __name__ == "__main__":
    unittest.main()
