#!/usr/bin/env python3
"""Floating-point traps under the program's own start-up, through fp_probe.

Usage: fp_probe_cases.py [unittest options] -- COMMAND...
(COMMAND runs fp_probe, through an emulator where there is one)
"""

import signal
import struct
import subprocess
import sys
import unittest

PROBE = None
TIMEOUT = 20


def run(mode):
    return subprocess.run([*PROBE, mode], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=TIMEOUT)


def without_emulator_notes(stderr):
    """An emulator says on standard error that its program died of a signal."""
    return b"".join(line for line in stderr.splitlines(keepends=True)
                    if not line.startswith(b"qemu: "))


def machine():
    return run("machine").stdout.strip().decode()


def math_report(number, name):
    return (b"\r\nrun-time error M%d: MATH\r\n- floating-point error: %s\r\n"
            % (number, name.encode()))


def words():
    result = run("words")
    assert result.returncode == 0, result.stderr
    return {name: int(value, 16)
            for name, value in (line.split() for line in result.stdout.decode().splitlines())}


class ControlWords(unittest.TestCase):
    def test_the_program_runs_under_0x02F2_with_matching_sse_masks(self):
        if machine() != "x86":
            self.skipTest("the x87 control word and MXCSR are x86's")
        shown = words()
        x87 = shown["x87"]
        mxcsr = shown["control"]
        self.assertEqual(shown["traps"], 1)
        # Bit 7 reads back as 0 and bit 6 as 1 whatever was loaded: compare the
        # six masks and the precision and rounding control.
        self.assertEqual(x87 & 0x0F3F, 0x02F2 & 0x0F3F, hex(x87))
        # Invalid, zero-divide and overflow unmasked, the rest masked; round
        # to nearest; no flush to zero, no denormals-are-zero.
        self.assertEqual(mxcsr & 0xFFC0, 0x1900, hex(mxcsr))

    def test_fpcr_enables_the_three_traps_exactly_where_they_take(self):
        if machine() != "arm64":
            self.skipTest("FPCR is 64-bit Arm's")
        shown = words()
        fpcr = shown["control"]
        # Trap enables (bits 8 to 12 and 15): invalid, zero-divide and
        # overflow where the core has them, none where it has not, and then
        # results are checked. Round to nearest, no flush to zero, no default
        # NaN.
        expected_enables = 0x0700 if shown["traps"] else 0
        self.assertEqual(fpcr & 0x9F00, expected_enables, hex(fpcr))
        self.assertEqual(fpcr & 0x03C00000, 0, hex(fpcr))

    def test_riscv64_checks_results_and_rounds_to_nearest(self):
        if machine() != "riscv64":
            self.skipTest("fcsr is 64-bit RISC-V's")
        shown = words()
        # The unit has no trap enables, so results are always checked; fcsr's
        # rounding mode (bits 5 to 7) is round to nearest, ties to even.
        self.assertEqual(shown["traps"], 0)
        self.assertEqual(shown["control"] & 0xE0, 0, hex(shown["control"]))


class Traps(unittest.TestCase):
    def test_each_trap_gives_its_math_report_and_status_1(self):
        cases = [
            ("overflow", 6104, "overflow"),
            ("invalid", 6101, "invalid"),
            ("divide", 6103, "divide by zero"),
            ("x87-overflow", 6104, "overflow"),
            ("stack-fault", 6110, "stack overflow"),
        ]
        for mode, number, name in cases:
            with self.subTest(mode):
                if mode.startswith(("x87", "stack")) and machine() != "x86":
                    self.skipTest("no x87 unit on %s: no x87 store, and no register-stack "
                                  "fault (M6110)" % machine())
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
        }
        if machine() == "x86":
            expected["x87"] = "00000000"
        self.assertEqual(dict(line.split() for line in result.stdout.decode().splitlines()),
                         expected)

    def test_a_sigfpe_that_is_no_trap_keeps_the_default_action(self):
        for mode in ["sigfpe", "integer-divide"]:
            with self.subTest(mode):
                if mode == "integer-divide" and machine() != "x86":
                    self.skipTest("an integer division by zero does not fault on " + machine())
                result = run(mode)
                self.assertEqual(result.returncode, -signal.SIGFPE)
                self.assertEqual(without_emulator_notes(result.stderr), b"")


if __name__ == "__main__":
    split = sys.argv.index("--")
    PROBE = sys.argv[split + 1:]
    del sys.argv[split:]
    unittest.main()
