#!/usr/bin/env python3
"""The run-time's own checks, through a program linked as the release
program is (failed_check_probe): a smashed stack, a fortified copy past its
destination and a failed assertion each end the run at once with their
report on standard error and the status 70; checked copies that fit pass;
the stack guard differs from run to run. With --self-relocating (the
Linux program, which relocates itself), its code and data lie elsewhere in
each run, and a write into what its relocations wrote faults.

Usage: failed_checks.py [unittest options] [--self-relocating] -- COMMAND...
(COMMAND runs failed_check_probe, through an emulator where there is one)
"""

import signal
import subprocess
import sys
import unittest

COMMAND = None
SELF_RELOCATING = False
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


@unittest.skipUnless(SELF_RELOCATING or "--self-relocating" in sys.argv, "no self-relocation")
class SelfRelocation(unittest.TestCase):
    def test_code_and_data_lie_elsewhere_in_each_run(self):
        places = []
        for _ in range(3):
            result = run("addresses")
            self.assertEqual(result.returncode, 0, report(result))
            code, data = result.stdout.split()
            places.append((int(code, 16), int(data, 16)))
        # Linked at 0, the image runs far above where it was linked, code and
        # data moved together; the kernel moves it in each run, where qemu's
        # user-mode emulator places it at one address every time.
        for code, data in places:
            self.assertGreater(code, 1 << 32, places)
        self.assertEqual(len({data - code for code, data in places}), 1, places)
        if len(COMMAND) == 1:
            self.assertEqual(len({code for code, _ in places}), 3, places)

    def test_a_write_into_the_relocated_data_faults(self):
        result = run("relro")
        self.assertEqual(result.returncode, -signal.SIGSEGV, report(result))
        self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    separator = sys.argv.index("--")
    COMMAND = sys.argv[separator + 1 :]
    SELF_RELOCATING = "--self-relocating" in sys.argv[:separator]
    sys.argv = [word for word in sys.argv[:separator] if word != "--self-relocating"]
    unittest.main()
