#!/usr/bin/env python3
"""What the program is handed when it starts, against the built program: the
kernel's edge cases of the argument count and the environment, and a signal
mask or action for SIGFPE left by the parent.

Usage: process_start.py [unittest options] -- COMMAND...
(COMMAND runs the program, through an emulator where there is one)
"""

import ctypes
import os
import signal
import subprocess
import sys
import unittest

# The dialogue's texts and reports come from the transcript cases' module.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import dialogue  # noqa: E402

COMMAND = None
TIMEOUT = 60
ANSWERS = b"5\n10\n10\n20\n30\n\n"
PAUSE_END = dialogue.PAUSE_PROMPT.encode() + dialogue.CRLF + dialogue.CRLF
OVERFLOW_INPUT = b"1e20\n1\n1\n1\n1\n\n"


def sanitizer_options():
    """A sanitizer's options, with SIGFPE left to the program."""
    return {name: ":".join(filter(None, (os.environ.get(name), "handle_sigfpe=0")))
            for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")}


def run(env, stdin=ANSWERS, preexec_fn=None):
    return subprocess.run(COMMAND, input=stdin, capture_output=True, env=env,
                          timeout=TIMEOUT, preexec_fn=preexec_fn)


def exec_without_arguments(program, env):
    """In the child subprocess made: execve with an empty argument list,
    which Python's own execve refuses."""
    libc = ctypes.CDLL(None, use_errno=True)
    arguments = (ctypes.c_char_p * 1)(None)
    entries = [("%s=%s" % item).encode() for item in env.items()]
    environment = (ctypes.c_char_p * (len(entries) + 1))(*entries, None)
    libc.execve(program.encode(), arguments, environment)
    os._exit(126)


class KernelEdges(unittest.TestCase):
    """Each runs the whole dialogue as a run in the test's own environment."""

    @classmethod
    def setUpClass(cls):
        cls.usual = run(dict(os.environ)).stdout

    def assert_dialogue(self, result):
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertTrue(result.stdout.endswith(PAUSE_END), result.stdout[-200:])
        self.assertEqual(result.stdout, self.usual)

    def test_no_arguments_and_no_environment(self):
        if len(COMMAND) > 1:
            self.skipTest("an emulator needs arguments of its own")
        env = {key: value for key, value in sanitizer_options().items() if key in os.environ}
        result = run({}, preexec_fn=lambda: exec_without_arguments(COMMAND[0], env))
        self.assert_dialogue(result)

    def test_an_environment_of_a_megabyte(self):
        # The kernel takes no single string over 128 KiB.
        env = dict(os.environ)
        env.update({"LARGE%d" % index: "v" * 100_000 for index in range(11)})
        self.assertGreater(sum(len(k) + len(v) + 2 for k, v in env.items()), 1 << 20)
        self.assert_dialogue(run(env))

    def test_an_environment_of_a_hundred_thousand_variables(self):
        env = dict(os.environ)
        env.update({"%x" % (0x100000 + index): "" for index in range(100_000)})
        self.assert_dialogue(run(env))


class FloatingPointSignal(unittest.TestCase):
    def test_a_trap_is_reported_whatever_the_parent_left_for_sigfpe(self):
        def blocked():
            signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGFPE})

        def ignored():
            signal.signal(signal.SIGFPE, signal.SIG_IGN)

        env = dict(os.environ, **sanitizer_options())
        for name, start in (("blocked", blocked), ("ignored", ignored)):
            with self.subTest(name):
                result = run(env, OVERFLOW_INPUT, start)
                self.assertEqual((result.returncode, result.stderr), (1, dialogue.overflow()))


if __name__ == "__main__":
    if "--" not in sys.argv[1:-1]:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    COMMAND = sys.argv[split + 1:]
    del sys.argv[split:]
    unittest.main()
