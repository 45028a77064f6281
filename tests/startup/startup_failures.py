#!/usr/bin/env python3
"""Every start-up failure, through the program built on a heap that refuses
its Nth request (quorlap_failing_heap). N runs from 1 until the run reaches
the dialogue; each refusal must end the run the way its start-up step says,
and the steps must come in their order.

Usage: startup_failures.py [unittest options] -- COMMAND...
(COMMAND runs quorlap_failing_heap, through an emulator where there is one)
"""

import os
import subprocess
import sys
import unittest

COMMAND = None
TIMEOUT = 20
MOST_REQUESTS = 200

FATAL_MESSAGES = {
    "R6008": b"R6008\r\n- not enough space for arguments\r\n",
    "R6009": b"R6009\r\n- not enough space for environment\r\n",
    "R6024": b"R6024\r\n- not enough space for _onexit/atexit table\r\n",
    "R6026": b"R6026\r\n- not enough space for stdio initialization\r\n",
    "R6027": b"R6027\r\n- not enough space for lowio initialization\r\n",
}
HEAP_REPORT = b"\r\nrun-time error F6700\r\n- heap space limit exceeded\r\n"


def environment(failing):
    env = {"QUORLAP_TEST_FAILING_ALLOCATION": str(failing), "FIRST": "1", "SECOND": "two"}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def outcome(result):
    """What one run shows: a fatal code, a silent end, F6700, or the dialogue."""
    if b"Credits:" in result.stdout:
        return "dialogue"
    if result.stdout != b"":
        return "unexpected output %r" % result.stdout
    for code, message in FATAL_MESSAGES.items():
        if result.stderr == b"\r\nruntime error " + message and result.returncode == 255:
            return code
    if result.stderr == b"" and result.returncode == 255:
        return "missing"  # exit_program(-1): no report, the status's low byte
    if result.stderr == HEAP_REPORT and result.returncode == 1:
        return "F6700"
    return "unexpected %d %r" % (result.returncode, result.stderr)


def runs(outcomes):
    """[(outcome, how many in a row)]"""
    grouped = []
    for each in outcomes:
        if grouped and grouped[-1][0] == each:
            grouped[-1][1] += 1
        else:
            grouped.append([each, 1])
    return [tuple(group) for group in grouped]


class StartupFailures(unittest.TestCase):
    def test_each_refused_request_ends_the_run_as_its_step_says(self):
        outcomes = []
        for failing in range(1, MOST_REQUESTS):
            result = subprocess.run([*COMMAND, "first", "second arg"], stdin=subprocess.DEVNULL,
                                    capture_output=True, env=environment(failing),
                                    timeout=TIMEOUT)
            outcomes.append(outcome(result))
            if outcomes[-1] == "dialogue":
                break
        grouped = runs(outcomes)
        self.assertEqual(grouped[-1][0], "dialogue", grouped)
        self.assertEqual(
            [each for each, _ in grouped],
            ["R6027", "missing", "R6008", "R6009", "R6024", "R6026", "F6700", "dialogue"],
            grouped)
        counts = dict(grouped)
        # The command line, then the environment block.
        self.assertEqual(counts["missing"], 2)
        # The array and its strings come in one block.
        self.assertEqual(counts["R6009"], 1)


if __name__ == "__main__":
    split = sys.argv.index("--")
    COMMAND = sys.argv[split + 1:]
    del sys.argv[split:]
    unittest.main()
