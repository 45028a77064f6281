#!/usr/bin/env python3
"""Start-up's view of the standard handles and the ends of a run, against the
built program: one console unit or two, terminals, files, pipes, a closed
output, a reader that has gone, an input that cannot be read, an interrupt.

Usage: standard_handles.py [unittest options] -- COMMAND...
(COMMAND runs the program, through an emulator where there is one)
"""

import os
import resource
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

# The dialogue's texts and reports come from the transcript cases' module.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import dialogue  # noqa: E402

COMMAND = None
TIMEOUT = 20
CRLF = dialogue.CRLF

ANSWERS = [b"5\n", b"10\n", b"10\n", b"20\n", b"30\n", b"\n"]  # the last for the pause
# The records written before the radius is read.
BANNER = dialogue.joined(dialogue.records([], fails_at_read=1))
PAUSE_PROMPT = dialogue.PAUSE_PROMPT.encode() + CRLF
END_OF_FILE = dialogue.end_of_file()


def open_terminal():
    """A pseudo-terminal that shows exactly the bytes written to it and
    echoes nothing, but still hands over input line by line."""
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.OPOST
    attributes[3] &= ~(termios.ECHO | termios.ECHONL)
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    return master, slave


class Output:
    """Collects what a terminal's master side or a file receives."""

    def __init__(self, master=None, path=None):
        self.master = master
        self.path = path
        self.data = b""

    def poll(self, wait=0.05):
        if self.master is not None:
            ready, _, _ = select.select([self.master], [], [], wait)
            if ready:
                try:
                    self.data += os.read(self.master, 65536)
                except OSError:  # every holder of the slave side has gone
                    pass
        else:
            time.sleep(wait)
            with open(self.path, "rb") as f:
                self.data = f.read()
        return self.data

    def wait_for(self, ending):
        deadline = time.monotonic() + TIMEOUT
        while not self.poll().endswith(ending):
            if time.monotonic() > deadline:
                raise AssertionError("never ended in %r: %r" % (ending, self.data))

    def drain(self, process):
        process.wait(timeout=TIMEOUT)
        for _ in range(20):
            before = len(self.data)
            self.poll()
            if len(self.data) == before:
                break
        return self.data


def run_redirected(stdin, **options):
    return subprocess.run(COMMAND, stdin=stdin, capture_output=True, timeout=TIMEOUT, **options)


def answers_file(directory):
    path = os.path.join(directory, "answers")
    with open(path, "wb") as f:
        f.write(b"".join(ANSWERS))
    return open(path, "rb")


class Units(unittest.TestCase):
    """Whichever of standard input and output is a terminal, standard output
    gets the same bytes; only the moment of the prompt's line end differs."""

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)
        with answers_file(self.directory.name) as stdin:
            self.reference = run_redirected(stdin)
        self.assertEqual(self.reference.returncode, 0, self.reference.stderr)
        self.assertEqual(self.reference.stderr, b"")

    def test_redirected_run_ends_with_the_prompt_and_shutdowns_line_end(self):
        self.assertTrue(self.reference.stdout.startswith(BANNER + CRLF))
        self.assertTrue(self.reference.stdout.endswith(PAUSE_PROMPT + CRLF))

    def start(self, stdin, stdout):
        # An interrupt must reach the program with its default action even
        # when the test runs with interrupts ignored.
        process = subprocess.Popen(COMMAND, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.PIPE,
                                   preexec_fn=lambda: signal.signal(signal.SIGINT,
                                                                    signal.SIG_DFL))
        self.addCleanup(process.stderr.close)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def test_shared_console_read_writes_the_prompts_line_end(self):
        master, slave = open_terminal()
        self.addCleanup(os.close, master)
        process = self.start(slave, slave)
        os.close(slave)
        output = Output(master=master)
        # Nothing typed yet: the read statement itself ended the prompt's line.
        output.wait_for(BANNER + CRLF)
        os.write(master, b"".join(ANSWERS))
        self.assertEqual(output.drain(process), self.reference.stdout)
        self.assertEqual(process.returncode, 0)
        self.assertEqual(process.stderr.read(), b"")

    def test_terminal_input_with_output_to_a_file(self):
        master, slave = open_terminal()
        self.addCleanup(os.close, master)
        path = os.path.join(self.directory.name, "out")
        with open(path, "wb") as stdout:
            process = self.start(slave, stdout)
        os.close(slave)
        output = Output(path=path)
        output.wait_for(BANNER)
        time.sleep(0.3)
        # Two units: the read leaves the output's line end to the next record.
        self.assertEqual(output.poll(), BANNER)
        os.write(master, b"".join(ANSWERS))
        self.assertEqual(output.drain(process), self.reference.stdout)
        self.assertEqual(process.returncode, 0)

    def test_file_input_with_output_to_a_terminal(self):
        master, slave = open_terminal()
        self.addCleanup(os.close, master)
        with answers_file(self.directory.name) as stdin:
            process = self.start(stdin, slave)
        os.close(slave)
        output = Output(master=master)
        self.assertEqual(output.drain(process), self.reference.stdout)
        self.assertEqual(process.returncode, 0)

    def test_an_interrupt_ends_the_run_without_shutdown(self):
        master, slave = open_terminal()
        self.addCleanup(os.close, master)
        process = self.start(slave, slave)
        os.close(slave)
        output = Output(master=master)
        output.wait_for(BANNER + CRLF)
        os.kill(process.pid, signal.SIGINT)
        self.assertEqual(output.drain(process), BANNER + CRLF)  # no final line end
        self.assertEqual(process.returncode, -signal.SIGINT)
        self.assertEqual(process.stderr.read(), b"")


class EndsOfARun(unittest.TestCase):
    def test_null_device_input_is_a_console_that_has_ended(self):
        # With output on a terminal the unit is shared: the read's line end,
        # then shutdown's. With output to a pipe only shutdown's.
        master, slave = open_terminal()
        self.addCleanup(os.close, master)
        with open(os.devnull, "rb") as stdin:
            process = subprocess.Popen(COMMAND, stdin=stdin, stdout=slave,
                                       stderr=subprocess.PIPE)
        os.close(slave)
        shown = Output(master=master).drain(process)
        self.assertEqual(shown, BANNER + CRLF + CRLF)
        self.assertEqual(process.stderr.read(), END_OF_FILE)
        process.stderr.close()
        self.assertEqual(process.returncode, 1)

        with open(os.devnull, "rb") as stdin:
            result = run_redirected(stdin)
        self.assertEqual(result.stdout, BANNER + CRLF)
        self.assertEqual(result.stderr, END_OF_FILE)
        self.assertEqual(result.returncode, 1)

    def test_a_closed_standard_output_still_lets_the_run_complete(self):
        result = subprocess.run(["/bin/sh", "-c", 'exec "$@" >&-', "sh", *COMMAND],
                                input=b"".join(ANSWERS), stderr=subprocess.PIPE,
                                timeout=TIMEOUT)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)

    def test_output_to_a_pipe_whose_reader_has_gone(self):
        # The failed writes are not the kinds that are reported, and the
        # program does not die of the broken pipe.
        reader, writer = os.pipe()
        os.close(reader)
        try:
            result = subprocess.run(COMMAND, input=b"".join(ANSWERS), stdout=writer,
                                    stderr=subprocess.PIPE, timeout=TIMEOUT)
        finally:
            os.close(writer)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)

    def test_non_blocking_output_that_is_full_loses_nothing(self):
        # The pipe is full when the run starts and is drained only later: the
        # writes wait for room instead of failing.
        with tempfile.TemporaryDirectory() as directory:
            with answers_file(directory) as stdin:
                reference = run_redirected(stdin).stdout
            reader, writer = os.pipe()
            os.set_blocking(writer, False)
            filler = b""
            try:
                while True:
                    filler += b"x" * os.write(writer, b"x" * 4096)
            except BlockingIOError:
                pass
            with answers_file(directory) as stdin:
                process = subprocess.Popen(COMMAND, stdin=stdin, stdout=writer,
                                           stderr=subprocess.PIPE)
            os.close(writer)
            time.sleep(0.5)
            received = b""
            while chunk := os.read(reader, 65536):
                received += chunk
            os.close(reader)
            _, stderr = process.communicate(timeout=TIMEOUT)
        self.assertEqual(stderr, b"")
        self.assertEqual(process.returncode, 0)
        self.assertEqual(received, filler + reference)

    def test_input_that_cannot_be_read(self):
        directory = os.open(tempfile.gettempdir(), os.O_RDONLY | os.O_DIRECTORY)
        try:
            result = run_redirected(directory)
        finally:
            os.close(directory)
        self.assertEqual(result.stderr, b"\r\nrun-time error F6500: READ(CON)\r\n"
                                        b"- file not open for reading or file locked\r\n")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, BANNER + CRLF)


class RefusedWrites(unittest.TestCase):
    """A write that standard output refuses is reported, not lost."""

    def test_refused_output_is_reported(self):
        with tempfile.TemporaryDirectory() as directory:
            with answers_file(directory) as stdin:
                reference = run_redirected(stdin).stdout
            path = os.path.join(directory, "out")
            open(path, "wb").close()
            limit = 100

            def size_limit():
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

            cases = [
                # Opened for reading only ("1<file"): refused like a read-only file.
                ("read-only", lambda: open(path, "rb"), None, b"",
                 dialogue.report("F6421", "WRITE(CON)", "file read-only or locked against writing")),
                # The file's size limit: the output up to it, then "device full".
                ("size limit", lambda: open(path, "wb"), size_limit, reference[:limit],
                 dialogue.report("F6422", "WRITE(CON)", "no space left on device")),
            ]
            for label, stdout, before, written, stderr in cases:
                with self.subTest(label):
                    with answers_file(directory) as stdin, stdout() as out:
                        result = subprocess.run(COMMAND, stdin=stdin, stdout=out, stderr=subprocess.PIPE,
                                                preexec_fn=before, timeout=TIMEOUT)
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), written)
                    self.assertEqual(result.stderr, stderr)
                    self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    split = sys.argv.index("--")
    COMMAND = sys.argv[split + 1:]
    del sys.argv[split:]
    unittest.main()
