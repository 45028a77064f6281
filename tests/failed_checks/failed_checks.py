#!/usr/bin/env python3
"""The run-time's own checks, through a program linked as the release
program is (failed_check_probe): a smashed stack, a fortified copy past its
destination and a failed assertion each end the run at once with their
report on standard error and the status 70; checked copies that fit pass;
the stack guard differs from run to run.

Usage: failed_checks.py [unittest options] -- COMMAND...
(COMMAND runs failed_check_probe, through an emulator where there is one)
"""

import re
import subprocess
import sys
import unittest

COMMAND = None
TIMEOUT = 60
FAILED_CHECK_STATUS = 70


def run(check):
    return subprocess.run(COMMAND + [check], capture_output=True, timeout=TIMEOUT)


def report(result):
    return result.stderr.decode("ascii", "replace").replace("\r\n", "\n")


class FailedChecks(unittest.TestCase):
    def test_each_failed_check_ends_the_run_with_its_report(self):
        cases = [
            ("stack", r"stack smashing detected: the run ends"),
            ("memcpy", r"buffer overflow detected in memcpy: the run ends"),
            ("memmove", r"buffer overflow detected in memmove: the run ends"),
            ("memset", r"buffer overflow detected in memset: the run ends"),
            ("assert", r"\S*failed_check_probe\.cpp:\d+: (\S.*: )?assertion failed: length == 0"),
        ]
        for check, pattern in cases:
            with self.subTest(check=check):
                result = run(check)
                self.assertEqual(result.returncode, FAILED_CHECK_STATUS, report(result))
                self.assertRegex(report(result), "^quorlap: " + pattern + "\n$")
                self.assertEqual(result.stdout, b"")

    def test_checked_copies_that_fit_pass(self):
        result = run("fits")
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_the_stack_guard_is_new_in_each_run(self):
        guards = []
        for _ in range(3):
            result = run("guard")
            self.assertEqual(result.returncode, 0, report(result))
            guards.append(result.stdout.strip().decode())
        self.assertEqual(len(set(guards)), 3, guards)
        for guard in guards:
            self.assertNotEqual(int(guard, 16), 0)


if __name__ == "__main__":
    separator = sys.argv.index("--")
    COMMAND = sys.argv[separator + 1 :]
    sys.argv = sys.argv[:separator]
    unittest.main()
