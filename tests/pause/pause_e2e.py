#!/usr/bin/env python3
"""The pause at the end of a run, checked against the built program.

Usage: pause_e2e.py [unittest options] [--marking-interpreter PROGRAM] -- COMMAND...
(COMMAND runs the program, through an emulator where there is one;
PROGRAM, an interpreter that only makes the directory its command names)
"""

import os
import pty
import resource
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest

# The dialogue's texts and reports come from the transcript cases' module.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import dialogue  # noqa: E402

COMMAND = None
MARKING_INTERPRETER = None
ANSWERS = b"5\n10\n10\n10\n10\n"
PROMPT = dialogue.PAUSE_PROMPT.encode() + dialogue.CRLF
TIMEOUT = 20


def environment(**variables):
    """The test's environment without SHELL, plus the given variables."""
    env = {k: v for k, v in os.environ.items() if k != "SHELL"}
    env.update(variables)
    return env


def write_recorder(directory):
    """An interpreter that only records its arguments, NUL-separated."""
    path = os.path.join(directory, "recorder")
    record = os.path.join(directory, "args")
    with open(path, "w") as script:
        script.write("#!/bin/sh\nprintf '%%s\\0' \"$@\" > '%s'\n" % record)
    os.chmod(path, 0o755)
    return path, record


def read_or_none(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def run_redirected(stdin_bytes, env=None, cwd=None, through_file=False):
    """Runs with standard input from a pipe (or a file) and output captured."""
    if through_file:
        with tempfile.TemporaryFile() as stdin:
            stdin.write(stdin_bytes)
            stdin.seek(0)
            return subprocess.run(COMMAND, stdin=stdin, capture_output=True,
                                  env=env or environment(), cwd=cwd, timeout=TIMEOUT)
    return subprocess.run(COMMAND, input=stdin_bytes, capture_output=True,
                          env=env or environment(), cwd=cwd, timeout=TIMEOUT)


def run_on_terminal(pause_line, env=None):
    """Runs on a pseudo-terminal: the five answers, then pause_line once the
    prompt shows. Returns (exit status, everything the terminal showed)."""
    master, slave = pty.openpty()
    process = subprocess.Popen(COMMAND, stdin=slave, stdout=slave, stderr=slave,
                               env=env or environment(), start_new_session=True)
    os.close(slave)
    shown = b""
    typed = False
    os.write(master, ANSWERS)
    deadline = time.monotonic() + TIMEOUT
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the terminal's last holder has gone
                    break
                if not chunk:
                    break
                shown += chunk
            if not typed and b"Pause - " in shown:
                os.write(master, pause_line)
                typed = True
        status = process.wait(timeout=max(0.1, deadline - time.monotonic()))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)
    return status, shown


class OnATerminal(unittest.TestCase):
    def test_enter_alone_ends_the_run(self):
        status, shown = run_on_terminal(b"\n")
        self.assertEqual(status, 0)
        self.assertIn(b"Pause - Please enter a blank line", shown)
        self.assertNotIn(b"run-time error", shown)

    def test_a_typed_command_runs_and_its_status_is_ignored(self):
        # The sum appears only if a shell worked it out; the echo of the
        # typed line shows the expression.
        status, shown = run_on_terminal(b"echo quorlap-$((6*7)); exit 5\n")
        self.assertEqual(status, 0)
        self.assertIn(b"quorlap-42", shown)

    def test_end_of_input_at_the_pause_is_no_error(self):
        status, shown = run_on_terminal(b"\x04")
        self.assertEqual(status, 0)
        self.assertNotIn(b"run-time error", shown)


class Redirected(unittest.TestCase):
    def test_the_five_answers_alone_end_in_end_of_file(self):
        for through_file in (False, True):
            with self.subTest(through_file=through_file):
                result = run_redirected(ANSWERS, through_file=through_file)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr,
                                 b"\r\nrun-time error F6501: WRITE(CON)\r\n"
                                 b"- end of file encountered\r\n")
                self.assertTrue(result.stdout.endswith(b" kg\r\n" + PROMPT + b"\r\n"))

    def test_one_more_empty_line_ends_the_run_normally(self):
        for through_file in (False, True):
            with self.subTest(through_file=through_file):
                result = run_redirected(ANSWERS + b"\n", through_file=through_file)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                self.assertTrue(result.stdout.endswith(b" kg\r\n" + PROMPT + b"\r\n"))

    def test_the_interpreter_named_by_shell_gets_dash_c_and_the_line(self):
        with tempfile.TemporaryDirectory() as directory:
            recorder, record = write_recorder(directory)
            result = run_redirected(ANSWERS + b"dir \t\r\n", env=environment(SHELL=recorder))
            self.assertEqual(result.returncode, 0)
            self.assertEqual(read_or_none(record), b"-c\0dir\0")

    def test_a_line_too_long_to_run_reaches_no_shell_the_parents_included(self):
        # Standard input is a file that a shell reads on from after the
        # program: it must start past the whole line, and the line's first
        # 128 characters, a command nobody typed, must not run either.
        line = b"echo CUT-RAN " + b"a" * 130 + b"; echo REST-RAN\n"
        after = b"\n" * 132 + b"echo AFTER\n"
        for excess, runs in ((b"", False), (b" \t" * 100, True)):
            with self.subTest(excess=excess[:2]), tempfile.TemporaryFile() as stdin:
                typed = line if not runs else b"echo RAN" + excess + b"\n"
                stdin.write(ANSWERS + typed + after)
                stdin.seek(0)
                result = subprocess.run(["sh", "-c", '"$@"; sh', "sh"] + COMMAND, stdin=stdin,
                                        capture_output=True, env=environment(SHELL="/bin/sh"),
                                        timeout=TIMEOUT)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                self.assertNotIn(b"CUT-RAN", result.stdout)
                self.assertNotIn(b"REST-RAN", result.stdout)
                self.assertEqual(b"RAN\n" in result.stdout, runs)
                self.assertTrue(result.stdout.endswith(b"AFTER\n"), result.stdout[-200:])

    def test_without_shell_bin_sh_runs_it_never_a_planted_sh(self):
        with tempfile.TemporaryDirectory() as directory:
            marker = os.path.join(directory, "marker")
            planted = os.path.join(directory, "planted")
            with open(os.path.join(directory, "sh"), "w") as script:
                script.write("#!/bin/sh\necho planted > '%s'\n" % planted)
            os.chmod(os.path.join(directory, "sh"), 0o755)
            line = b"echo ran > '" + marker.encode() + b"'\n"
            # Unset, or naming nothing that exists: the fallback is /bin/sh,
            # never a program of that name in the current directory.
            for shell in (None, "", "no-such-interpreter"):
                with self.subTest(shell=shell):
                    if os.path.exists(marker):
                        os.remove(marker)
                    env = environment(PATH=".:" + os.environ.get("PATH", "/usr/bin:/bin"))
                    if shell is not None:
                        env["SHELL"] = shell
                    result = run_redirected(ANSWERS + line, env=env, cwd=directory)
                    self.assertEqual(result.returncode, 0)
                    self.assertEqual(read_or_none(marker), b"ran\n")
                    self.assertIsNone(read_or_none(planted))


def status_signals(status_text, field=b"SigIgn"):
    """The signals that a /proc status file shows in a field: ignored
    (SigIgn) or blocked (SigBlk)."""
    for line in status_text.splitlines():
        if line.startswith(field + b":"):
            mask = int(line.split()[1], 16)
            return {number for number in signal.Signals if mask >> (number - 1) & 1}
    raise AssertionError("no %s line in %r" % (field.decode(), status_text))


class SignalsGivenToTheCommand(unittest.TestCase):
    def test_the_command_starts_with_the_actions_the_program_was_started_with(self):
        # The program ignores SIGPIPE and SIGXFSZ for its own writes, has a
        # handler for SIGFPE, and ignores the keyboard's signals while the
        # command runs; the command must still start with each as the
        # program's parent left it.
        watched = {signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE, signal.SIGXFSZ, signal.SIGFPE}
        # A sanitizer would take SIGFPE for itself before the program starts.
        env = environment(**{name: ":".join(filter(None, (os.environ.get(name), "handle_sigfpe=0")))
                             for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS")})
        for ignored in (set(), {signal.SIGPIPE, signal.SIGXFSZ},
                        {signal.SIGPIPE, signal.SIGINT, signal.SIGFPE}):
            def start(ignored=ignored):
                for number in watched:
                    signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)

            with self.subTest(ignored=sorted(n.name for n in ignored)), \
                    tempfile.TemporaryDirectory() as directory:
                status = os.path.join(directory, "status")
                line = b"grep SigIgn /proc/self/status > '" + status.encode() + b"'\n"
                process = subprocess.run(COMMAND, input=ANSWERS + line, capture_output=True,
                                         env=env, timeout=TIMEOUT,
                                         restore_signals=False, preexec_fn=start)
                self.assertEqual(process.returncode, 0)
                with open(status, "rb") as f:
                    self.assertEqual(status_signals(f.read()) & watched, ignored)


def write_mask_recorder(directory):
    """An interpreter that records the SigBlk line of its own status; a
    shell would not do, since it may reset its mask as it starts."""
    path = os.path.join(directory, "mask_recorder")
    record = os.path.join(directory, "mask")
    with open(path, "w") as script:
        script.write("#!%s\nimport sys\nopen(%r, 'wb').write(open('/proc/self/status', 'rb')"
                     ".read())\n" % (sys.executable, record))
    os.chmod(path, 0o755)
    return path, record


class WhatTheCommandStartsWith(unittest.TestCase):
    def test_the_command_gets_the_signal_mask_the_program_was_started_with(self):
        # The program unblocks SIGFPE for its traps; the command must not
        # see that.
        options = {name: ":".join(filter(None, (os.environ.get(name), "handle_sigfpe=0")))
                   for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS")}
        for blocked in (set(), {signal.SIGFPE, signal.SIGUSR1}):
            with self.subTest(blocked=sorted(n.name for n in blocked)), \
                    tempfile.TemporaryDirectory() as directory:
                interpreter, record = write_mask_recorder(directory)
                process = subprocess.run(
                    COMMAND, input=ANSWERS + b"record\n", capture_output=True,
                    env=environment(SHELL=interpreter, **options), timeout=TIMEOUT,
                    preexec_fn=lambda: signal.pthread_sigmask(signal.SIG_SETMASK, blocked))
                self.assertEqual(process.returncode, 0)
                self.assertEqual(status_signals(read_or_none(record) or b"", b"SigBlk"), blocked)

    def test_a_command_starts_with_no_descriptor_to_spare(self):
        # Standard input, output and error take three of the four.
        def four_descriptors():
            resource.setrlimit(resource.RLIMIT_NOFILE, (4, 4))

        with tempfile.TemporaryDirectory() as directory:
            made = os.path.join(directory, "made")
            process = subprocess.run(COMMAND, input=ANSWERS + b"mkdir '" + made.encode() + b"'\n",
                                     capture_output=True, env=environment(), timeout=TIMEOUT,
                                     preexec_fn=four_descriptors)
            self.assertEqual((process.returncode, process.stderr), (0, b""))
            self.assertTrue(os.path.isdir(made))

    def test_a_command_runs_on_a_12_kib_stack(self):
        # The child that starts the interpreter runs on what the program's
        # stack limit leaves it; the environment's size, on the initial
        # stack, moves where that ends, so each run has one of its own. The
        # interpreter needs next to no stack (a shell's loader and C library
        # may not start at all on 12 KiB), found both by its path and along
        # PATH.
        if MARKING_INTERPRETER is None or len(COMMAND) > 1:
            self.skipTest("needs the interpreter on the kernel alone, and no emulator, "
                          "which needs more stack of its own")

        def twelve_kib_stack():
            hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
            resource.setrlimit(resource.RLIMIT_STACK, (12 * 1024, hard))

        folder, name = os.path.split(MARKING_INTERPRETER)
        for shell, path in ((MARKING_INTERPRETER, None), (name, "/nowhere:" + folder)):
            with self.subTest(shell=shell), tempfile.TemporaryDirectory() as directory:
                missing = []
                for run in range(20):
                    made = os.path.join(directory, "made-%d" % run)
                    env = {"SHELL": shell, "PADDING": "x" * (61 * run)}
                    if path:
                        env["PATH"] = path
                    process = subprocess.run(COMMAND, input=ANSWERS + made.encode() + b"\n",
                                             capture_output=True, env=env, timeout=TIMEOUT,
                                             preexec_fn=twelve_kib_stack)
                    self.assertEqual((process.returncode, process.stderr), (0, b""))
                    if not os.path.isdir(made):
                        missing.append(run)
                self.assertEqual(missing, [])


def write_sleeper(directory):
    """A command that says it has started only once it takes the keys'
    signals with their default actions.  A shell given -c catches SIGINT,
    and one that gets it just before starting its next program loses it."""
    path = os.path.join(directory, "sleeper.py")
    with open(path, "w") as script:
        script.write("import signal, sys, time\n"
                     "signal.signal(signal.SIGINT, signal.SIG_DFL)\n"
                     "open(sys.argv[1], 'w').close()\n"
                     "time.sleep(30)\n")
    return path


class KeyboardSignals(unittest.TestCase):
    def test_an_interrupt_ends_the_command_and_the_run_goes_on(self):
        # The terminal sends the keys' signals to the whole foreground
        # group: the program and its command.
        def defaults():
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            for number in (signal.SIGINT, signal.SIGQUIT):
                signal.signal(number, signal.SIG_DFL)

        for number in (signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=number.name), tempfile.TemporaryDirectory() as directory:
                started = os.path.join(directory, "started")
                line = ("exec '%s' '%s' '%s'\n" % (sys.executable, write_sleeper(directory),
                                                   started)).encode()
                process = subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, env=environment(), cwd=directory,
                                           start_new_session=True, preexec_fn=defaults)
                try:
                    process.stdin.write(ANSWERS + line)
                    process.stdin.close()
                    deadline = time.monotonic() + TIMEOUT
                    while not os.path.exists(started) and time.monotonic() < deadline:
                        time.sleep(0.05)
                    self.assertTrue(os.path.exists(started), "the command never started")
                    os.killpg(process.pid, number)
                    process.wait(timeout=TIMEOUT)  # what it writes fits in the pipes
                    out, err = process.stdout.read(), process.stderr.read()
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                    process.stdout.close()
                    process.stderr.close()
                self.assertEqual(process.returncode, 0)
                self.assertEqual(err, b"")
                self.assertTrue(out.endswith(PROMPT + dialogue.CRLF))


if __name__ == "__main__":
    if "--" not in sys.argv[1:-1]:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    # Absolute paths: some cases run the program from another directory.
    COMMAND = [os.path.abspath(arg) if os.sep in arg else arg for arg in sys.argv[split + 1:]]
    del sys.argv[split:]
    if "--marking-interpreter" in sys.argv:
        at = sys.argv.index("--marking-interpreter")
        MARKING_INTERPRETER = os.path.abspath(sys.argv[at + 1])
        del sys.argv[at:at + 2]
    unittest.main()
