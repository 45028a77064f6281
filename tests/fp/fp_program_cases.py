#!/usr/bin/env python3
"""Floating-point traps in the calculator itself: overflowing results end the
run with the MATH report before they are shown, underflow stays silent, and
the reading of typed numbers never traps although the traps are armed.

Usage: fp_program_cases.py [unittest options] -- COMMAND...
(COMMAND runs the program, through an emulator where there is one)
"""

import os
import subprocess
import sys
import unittest

# The dialogue's texts and reports come from the transcript cases' module.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import dialogue  # noqa: E402

COMMAND = None
TIMEOUT = 20
CRLF = dialogue.CRLF

# The records written before the radius is read.
BANNER = [line.encode() for line in dialogue.records([], fails_at_read=1)]
RULE = dialogue.RULE.encode()
OVERFLOW = dialogue.overflow()
RESULT_LABELS = [step.label.encode() for step in dialogue.STEPS
                 if isinstance(step, dialogue.Result)]


def read_report(number, message):
    return dialogue.report("F%d" % number, "READ(CON)", message.decode())


def run(*answers):
    """Standard input and output redirected: the answers one per line, then
    the empty line the pause waits for."""
    stdin = b"".join(answer.encode() + b"\n" for answer in answers) + b"\n"
    return subprocess.run(COMMAND, input=stdin, capture_output=True, timeout=TIMEOUT)


def lines(result):
    """The records shown; shutdown's final line end leaves an empty last one."""
    shown = result.stdout.split(CRLF)
    assert shown[-1] == b"", result.stdout
    return shown[:-1]


class Overflow(unittest.TestCase):
    def test_an_overflowing_base_area_is_never_shown(self):
        for radius in ["1E20", "1.05E19", "-1E20"]:
            with self.subTest(radius):
                result = run(radius, "1", "1", "1", "1")
                self.assertEqual(result.stderr, OVERFLOW)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, CRLF.join(BANNER) + CRLF)

    def test_a_total_that_overflows_stops_its_write_statement(self):
        cases = [
            # radius, heights, the two volume lines as shown (None: only checked
            # to be there)
            ("1E19", "1", "1", None, None),
            ("1E18", "95", "95", b"Volume of the cylinder=   2.984513E+38 cm3",
             b"Volume of the cone=   9.948377E+37 cm3"),
        ]
        for radius, cylinder, cone, cylinder_line, cone_line in cases:
            with self.subTest(radius):
                result = run(radius, cylinder, cone, "1", "1")
                self.assertEqual(result.stderr, OVERFLOW)
                self.assertEqual(result.returncode, 1)
                shown = lines(result)
                self.assertEqual(shown[:len(BANNER)], BANNER)
                tail = shown[len(BANNER):]
                self.assertEqual([line[:10] for line in tail],
                                 [b"Base area=", RULE[:10], b"Enter the ", b"Volume of ",
                                  RULE[:10], b"Enter the ", b"Volume of ", RULE[:10]])
                if cylinder_line is not None:
                    self.assertEqual(tail[3], cylinder_line)
                    self.assertEqual(tail[6], cone_line)

    def test_the_base_area_just_inside_the_range_is_shown(self):
        result = run("1E19", "0", "0", "0", "0")
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"Base area=   3.141593E+38 cm2", lines(result))


class SilentCases(unittest.TestCase):
    def test_results_too_small_for_single_precision_become_zero(self):
        # 1E-30 underflows in the formulas; the others already in the reading
        # of the number, which must not trap on the way.
        for radius in ["1E-30", "1e-50", "1e-400", "-1e-400"]:
            with self.subTest(radius):
                result = run(radius, "1", "1", "1", "1")
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.returncode, 0)
                shown = [line for line in lines(result)
                         if any(line.startswith(label) for label in RESULT_LABELS)]
                self.assertEqual(len(shown), len(RESULT_LABELS))
                for line in shown:
                    self.assertRegex(line, rb"=   0\.000000E\+00 (cm[23]|kg)$")


class TypedValuesOutOfRange(unittest.TestCase):
    def test_the_reading_reports_them_itself_without_trapping(self):
        indefinite = read_report(6102, b"REAL indefinite ( uninitialized or previous error )")
        too_large = read_report(6104, b"REAL math overflow")
        for typed, report in [("1e400", indefinite), ("1e5201", indefinite),
                              ("-1e400", indefinite), ("1e39", too_large),
                              ("3.40282347e38", too_large)]:
            with self.subTest(typed):
                result = run(typed, "1", "1", "1", "1")
                self.assertEqual(result.stderr, report)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, CRLF.join(BANNER) + CRLF)


if __name__ == "__main__":
    split = sys.argv.index("--")
    COMMAND = sys.argv[split + 1:]
    del sys.argv[split:]
    unittest.main()
