#!/usr/bin/env python3
"""Floating-point traps under the program's own start-up, through fp_probe.

Usage: fp_probe_cases.py PATH-TO-FP_PROBE [unittest options]
"""

import signal
import struct
import subprocess
import sys
import unittest

PROBE = None
TIMEOUT = 20


def run(mode):
    return subprocess.run([PROBE, mode], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=TIMEOUT)


def math_report(number, name):
    return (b"\r\nrun-time error M%d: MATH\r\n- floating-point error: %s\r\n"
            % (number, name.encode()))


class ControlWords(unittest.TestCase):
    def test_the_program_runs_under_0x02F2_with_matching_sse_masks(self):
        result = run("words")
        self.assertEqual(result.returncode, 0, result.stderr)
        words = dict(line.split() for line in result.stdout.decode().splitlines())
        x87 = int(words["x87"], 16)
        mxcsr = int(words["mxcsr"], 16)
        # Bit 7 reads back as 0 and bit 6 as 1 whatever was loaded: compare the
        # six masks and the precision and rounding control.
        self.assertEqual(x87 & 0x0F3F, 0x02F2 & 0x0F3F, hex(x87))
        # Invalid, zero-divide and overflow unmasked, the rest masked; round
        # to nearest; no flush to zero, no denormals-are-zero.
        self.assertEqual(mxcsr & 0xFFC0, 0x1900, hex(mxcsr))


class Traps(unittest.TestCase):
    def test_each_trap_gives_its_math_report_and_status_1(self):
        cases = [
            ("overflow", 6104, "overflow"),
            ("x87-overflow", 6104, "overflow"),
            ("invalid", 6101, "invalid"),
            ("divide", 6103, "divide by zero"),
            ("stack-fault", 6110, "stack overflow"),
        ]
        for mode, number, name in cases:
            with self.subTest(mode):
                result = run(mode)
                self.assertEqual(result.stderr, math_report(number, name))
                self.assertEqual(result.returncode, 1)

    def test_overflow_in_a_formula_stops_its_write_statement(self):
        # Nothing of the statement that would show the value comes out; the
        # shutdown still ends the line written before.
        result = run("overflow")
        self.assertEqual(result.stdout, b"before\r\n")

    def test_masked_kinds_give_their_default_results(self):
        result = run("masked")
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)
        tiny = struct.unpack("<f", struct.pack("<f", 1.0e-30))[0]
        halved = (tiny * 1.0e-290) * 0.5
        expected = {
            "square": "00000000",
            "halved": "%016X" % struct.unpack("<Q", struct.pack("<d", halved))[0],
            "third": "3EAAAAAB",
            "x87": "00000000",
        }
        self.assertEqual(dict(line.split() for line in result.stdout.decode().splitlines()),
                         expected)

    def test_an_integer_division_fault_keeps_the_default_action(self):
        result = run("integer-divide")
        self.assertEqual(result.returncode, -signal.SIGFPE)
        self.assertEqual(result.stderr, b"")


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
