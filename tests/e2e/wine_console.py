"""The Windows build typed at on a console: under Wine, a pseudo-terminal
given to the program becomes its console, and the test types each line once
the program waits for it.

    wine_console.py CASE -- COMMAND [ARG...]
    wine_console.py --list

Wine's console host puts the terminal in raw mode and draws the console on
it: it echoes each line as a read takes it (a control character as a caret
and a letter, Enter as CR LF), wraps what it writes in cursor hide and show
sequences, and the terminal's output processing turns each LF into CR LF.
The comparison undoes exactly those two and keeps everything else, the echo
included. The window is wider than the longest line typed, so that nothing
wraps, and no typed line ends in a blank (the host draws trailing blanks as
an erase to the end of the line).
"""

import fcntl
import os
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import AT_PAUSE  # noqa: E402
from dialogue import CRLF, completed_stdout, end_of_file  # noqa: E402
from pty_tests import (F6407, RUN_5, Failure, Session, registrar, run_named_case,  # noqa: E402
                       waiting_at)

STARTUP_WAIT = 600.0  # seconds: the first start in a fresh Wine prefix is slow
ROWS, COLUMNS = 50, 200
CURSOR = (b"\x1b[?25l", b"\x1b[?25h")  # hide, show
ENTER = b"\r"  # what a terminal's Enter key sends
TYPED_5 = [b"5\r", b"10\r", b"10\r", b"20\r", b"30\r"]
# What the program has written by the time it waits at each prompt (1..5)
# and at the pause (6).
WAITING = [waiting_at(read) for read in range(1, 6)] + [AT_PAUSE]
COMPLETED = completed_stdout(RUN_5)


def console_screen(raw):
    """The bytes read from the terminal, without what Wine added: first the
    CR of each CR LF (the terminal puts one before every LF and nowhere
    else), then the cursor sequences, so that a CR of the program's in front
    of a cursor sequence is never taken for the terminal's."""
    text = raw.replace(b"\r\n", b"\n")
    for sequence in CURSOR:
        text = text.replace(sequence, b"")
    return text


def echo(line):
    """How the console shows a typed line once a read has taken it."""
    shown = b"".join(b"^" + bytes([c + 64]) if c < 0x20 else bytes([c]) for c in line.rstrip(ENTER))
    return shown + CRLF


class ConsoleSession(Session):
    """stdout: "terminal" (the console, compared as its screen) or "pipe"
    (the program's bytes alone, compared as they are)."""

    def __init__(self, command, stdout="terminal"):
        super().__init__(command, stdout=stdout)
        self.on_screen = stdout == "terminal"
        self.expected = b""  # the screen so far, echoes included
        self.program = b""  # what the program (and its children) wrote so far

    @staticmethod
    def set_up_terminal(slave):
        # Wine sets the rest of the modes itself; without ISIG a Ctrl-Z
        # typed is the byte 0x1A whatever it does.
        attrs = termios.tcgetattr(slave)
        attrs[3] &= ~termios.ISIG
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))

    @property
    def output(self):
        raw = self.raw
        if not self.on_screen:
            return raw
        # While the program runs, a cursor sequence may have arrived in part.
        if self.process.poll() is None:
            for length in range(len(CURSOR[0]) - 1, 0, -1):
                if any(raw.endswith(sequence[:length]) for sequence in CURSOR):
                    raw = raw[:-length]
                    break
        return console_screen(raw)

    def wrote(self, program_output):
        """The program's output so far is program_output: what is new of it
        comes after the echoes so far."""
        if not program_output.startswith(self.program):
            raise ValueError("program output that does not extend what came before")
        self.expected += program_output[len(self.program):]
        self.program = program_output

    def waits_at(self, point):
        """The program waits at prompt `point` (1..5) or the pause (6)."""
        self.wrote(WAITING[point - 1])
        self.waits()

    def waits(self):
        """The program waits for input, all that is expected so far shown."""
        if not self.raw:
            deadline = time.monotonic() + STARTUP_WAIT
            while not self.raw and not self.eof and time.monotonic() < deadline:
                self._read(deadline - time.monotonic())
        self.wait_for(self.expected)

    def type_line(self, line, still_waiting=False):
        """Types one line; with still_waiting, the read that takes it must
        go on reading (its echo and nothing more)."""
        self.type(line)
        self.expected += echo(line)
        if still_waiting:
            self.wait_for(self.expected)

    def ends(self, program_output, stderr=b"", status=0):
        self.wrote(program_output)
        self.finish(self.expected, stderr, status)


def session(command, steps, **where):
    """Runs steps on a fresh console session; returns the raw bytes read."""
    s = ConsoleSession(command, **where)
    try:
        steps(s)
        return s.raw
    finally:
        s.close()


def answer(s, typed=TYPED_5, first=1):
    """Answers prompts first..5, each once it waits; ends waiting at the pause."""
    for point in range(first, 6):
        s.waits_at(point)
        s.type_line(typed[point - 1])
    s.waits_at(6)


CASES = {}
console_case = registrar(CASES)


# Changes to a recorded session that the comparison must not let pass: each
# is a fault in the program's own bytes.
FAULTS_THE_SCREEN_KEEPS = [
    ("a wrong digit", b"78.539820", b"78.539821"),
    ("a record ended by LF alone", b"Credits:\x1b[?25h\r\r\n", b"Credits:\x1b[?25h\r\n"),
    ("a CR written alone", b"Credits:\x1b[?25h\r\r\n", b"Credits:\r\x1b[?25h\r\r\n"),
    ("another escape sequence", b"Base area=", b"\x1b[KBase area="),
]


@console_case("complete_run")
def complete_run(command):
    def steps(s):
        answer(s)
        s.type_line(ENTER)
        s.ends(COMPLETED)

    raw = session(command, steps)
    for fault, recorded, changed in FAULTS_THE_SCREEN_KEEPS:
        if recorded not in raw:
            raise Failure(f"the session no longer holds {recorded!r}:\n{raw!r}")
        if console_screen(raw.replace(recorded, changed, 1)) == console_screen(raw):
            raise Failure(f"the comparison would not see {fault}")


@console_case("typed_ahead")
def typed_ahead(command):
    # Every read takes one line of those waiting; each is echoed as it is
    # taken, so the screen is that of a line typed at each prompt.
    def steps(s):
        s.waits_at(1)
        s.type(b"".join(TYPED_5) + ENTER)
        for point, line in enumerate(TYPED_5, start=2):
            s.expected += echo(line)
            s.wrote(WAITING[point - 1])
        s.expected += echo(ENTER)
        s.ends(COMPLETED)

    session(command, steps)


@console_case("empty_lines_skipped")
def empty_lines_skipped(command):
    def steps(s):
        s.waits_at(1)
        s.type_line(ENTER, still_waiting=True)
        s.type_line(b" \t" + ENTER, still_waiting=True)
        s.type_line(TYPED_5[0])
        answer(s, first=2)
        s.type_line(ENTER)
        s.ends(COMPLETED)

    session(command, steps)


@console_case("line_length")
def line_length(command):
    # 130 characters and the CR LF fill the 132-byte record; one more
    # overflows it, at any prompt.
    def accepted(s):
        answer(s, [b" " * 129 + b"5\r"] + TYPED_5[1:])
        s.type_line(ENTER)
        s.ends(COMPLETED)

    session(command, accepted)
    for read in (1, 5):
        def overflowing(s):
            answer_until(s, read)
            s.type_line(b" " * 130 + b"5\r")
            s.ends(WAITING[read - 1] + CRLF, F6407, 1)

        session(command, overflowing)


def answer_until(s, read):
    """Answers the prompts before `read` and waits at that one."""
    for point in range(1, read):
        s.waits_at(point)
        s.type_line(TYPED_5[point - 1])
    s.waits_at(read)


@console_case("ctrl_z")
def ctrl_z(command):
    # A line ending in Ctrl-Z is the end of input at a prompt, what comes
    # before it included; at the pause it ends the run as an empty line does.
    for line in (b"\x1a\r", b"5\x1a\r"):
        def at_prompt(s):
            answer_until(s, 1)
            s.type_line(line)
            s.ends(WAITING[0] + CRLF, end_of_file(), 1)

        session(command, at_prompt)

    def at_pause(s):
        answer(s)
        s.type_line(b"\x1a\r")
        s.ends(COMPLETED)

    session(command, at_pause)


@console_case("output_redirected")
def output_redirected(command):
    # Standard output apart from the console: the read writes no line end,
    # the next record brings it, as on any separate output unit.
    def steps(s):
        for point in range(1, 6):
            s.wrote(WAITING[point - 1][: -len(CRLF)])
            s.waits()
            s.type(TYPED_5[point - 1])
        s.waits_at(6)
        s.type(ENTER)
        s.ends(COMPLETED)

    session(command, steps, stdout="pipe")


# A typed line and what the command it becomes writes. The line goes whole
# to the interpreter that COMSPEC names, run with /c on the same console,
# and its status is not the program's. One read of 128 bytes takes a typed
# line, the last two counted as its line end: 126 characters fit, and a
# line with more runs nothing. (The console lets no NUL be typed.)
PAUSE_LINES = [
    (b"echo ran& exit 5", b"ran" + CRLF),
    (b"echo " + b"a" * 121, b"a" * 121 + CRLF),
    (b"echo " + b"a" * 145, b""),
]


@console_case("pause_runs_command")
def pause_runs_command(command):
    for line, output in PAUSE_LINES:
        def steps(s):
            answer(s)
            s.type_line(line + ENTER)
            s.ends(AT_PAUSE + output + CRLF)

        session(command, steps)


def then_reading_the_console(command):
    """The program run by the command interpreter on the same console, then
    a command that reads a line from it and shows it. The interpreter ends
    with the program's status, which the two commands leave as it is."""
    *runner, program = command
    windows_program = "Z:" + program.replace("/", "\\")
    return runner + ["cmd", "/c", f"{windows_program} & set /p rest=& set rest"]


# Where a line longer than the read that takes it is typed (prompt 1..5, or
# the pause, 6), and how the program ends on it. What the program does not
# take of the line must not reach the next reader of the console, which
# would take it as typed there (at a prompt of the interpreter's own, as a
# command to run).
LINE_REST_LEFT_FOR_THE_NEXT_READER = [
    (1, b" " * 132 + b"echo LEFTOVER" + ENTER, WAITING[0] + CRLF, F6407, 1),
    (6, b"echo " + b"a" * 145 + ENTER, AT_PAUSE + CRLF, b"", 0),
]


@console_case("line_rest_dropped")
def line_rest_dropped(command):
    for point, line, program_output, stderr, status in LINE_REST_LEFT_FOR_THE_NEXT_READER:
        def steps(s):
            answer_until(s, point)
            s.type_line(line)
            s.wrote(program_output)
            s.waits()  # for the interpreter's read, which has nothing yet
            s.type_line(b"after" + ENTER)
            s.ends(program_output + b"rest=after" + CRLF, stderr, status)

        session(then_reading_the_console(command), steps)


def windows_name(path):
    """A Unix path as the Windows program sees it: the root is drive Z:."""
    return "Z:" + path.replace("/", "\\")


def out_of_line_mode(command):
    """The command line that runs the program with the console out of line
    mode, through the Windows program that QUORLAP_OUT_OF_LINE_MODE names."""
    runner = os.environ.get("QUORLAP_OUT_OF_LINE_MODE")
    if not runner:
        raise Failure("QUORLAP_OUT_OF_LINE_MODE names no program")
    return f"{windows_name(runner)} {windows_name(command[-1])}"


# Out of line mode a read takes the keys typed so far and nothing is echoed:
# the program still takes one line per read, however the keys come, and the
# rest of a pause line too long to run reaches no later reader.
@console_case("keys_out_of_line_mode")
def keys_out_of_line_mode(command):
    keys_command = command[:-1] + ["cmd", "/c", out_of_line_mode(command)]

    def all_at_once(s):
        s.waits_at(1)
        s.type(b"".join(TYPED_5) + ENTER)
        for point in range(2, 7):
            s.wrote(WAITING[point - 1])
        s.ends(COMPLETED)

    def one_at_a_time(s):
        for point in range(1, 6):
            s.waits_at(point)
            s.type(TYPED_5[point - 1])
        s.waits_at(6)
        s.type(b"echo ran" + ENTER)
        s.ends(AT_PAUSE + b"ran" + CRLF + CRLF)

    for steps in (all_at_once, one_at_a_time):
        session(keys_command, steps)

    # The interpreter reads the console in line mode once the program ends.
    then_reading = command[:-1] + ["cmd", "/c",
                                   out_of_line_mode(command) + " & set /p rest=& set rest"]

    def rest_dropped(s):
        s.waits_at(1)
        s.type(b"".join(TYPED_5))
        for point in range(2, 7):
            s.wrote(WAITING[point - 1])
        s.waits()
        s.type(b"echo " + b"a" * 145 + ENTER)
        s.wrote(AT_PAUSE + CRLF)
        s.waits()
        s.type_line(b"after" + ENTER)
        s.ends(AT_PAUSE + CRLF + b"rest=after" + CRLF)

    session(then_reading, rest_dropped)


if __name__ == "__main__":
    sys.exit(run_named_case(CASES, __doc__, sys.argv))
