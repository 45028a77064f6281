"""The read side at an interactive terminal: the program runs on a
pseudo-terminal, the test types each answer once the program waits for it.

    pty_tests.py CASE -- COMMAND [ARG...]
    pty_tests.py --list

The terminal's output processing is off (no LF to CR LF of its own) and so
is its echo, so what the master reads is exactly what the program wrote.
Standard error goes to a pipe of its own.
"""

import errno
import os
import pty
import select
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import ANSWERS_5, AT_PAUSE, RUN_5, SHOWN_BEFORE_READ  # noqa: E402
from dialogue import CRLF, byte_diff, completed_stdout, end_of_file, ended_stdout, report  # noqa: E402

WAIT = 30.0  # seconds for output that must come
QUIET = 0.5  # seconds during which output that must not come is watched for
TYPED_5 = [b"5\n", b"10\n", b"10\n", b"20\n", b"30\n"]


class Failure(Exception):
    pass


def diff(expected, actual):
    return "\n".join(byte_diff(expected, actual))


class Session:
    """The program with standard input and/or output on a fresh terminal.

    stdin: "terminal", or bytes for a regular file; stdout: "terminal" or
    "pipe"."""

    def __init__(self, command, stdin="terminal", stdout="terminal", keys=None):
        self.master, slave = pty.openpty()
        self.set_up_terminal(slave)
        if keys is not None:
            self.without_line_editing(slave, keys)

        self.scratch = tempfile.TemporaryDirectory()
        if stdin == "terminal":
            stdin_file = slave
        else:
            path = os.path.join(self.scratch.name, "stdin")
            with open(path, "wb") as f:
                f.write(stdin)
            stdin_file = open(path, "rb")
        env = dict(os.environ)
        env.setdefault("WINEDEBUG", "-all")
        self.process = subprocess.Popen(
            command,
            stdin=stdin_file,
            stdout=slave if stdout == "terminal" else subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=env,
            cwd=self.scratch.name,
            start_new_session=True,
        )
        os.close(slave)
        if stdin_file is not slave:
            stdin_file.close()
        self.out_fd = self.master if stdout == "terminal" else self.process.stdout.fileno()
        self.raw = b""
        self.eof = False

    @staticmethod
    def set_up_terminal(slave):
        attrs = termios.tcgetattr(slave)
        attrs[1] &= ~termios.OPOST
        # Line editing stays (a line arrives when Enter is typed); echo and
        # the signal keys go, so that Ctrl-Z is an ordinary byte.
        attrs[3] &= ~(termios.ECHO | termios.ECHONL | termios.ISIG)
        attrs[3] |= termios.ICANON
        termios.tcsetattr(slave, termios.TCSANOW, attrs)

    @staticmethod
    def without_line_editing(slave, keys):
        """ICANON off, with keys = (VMIN, VTIME, whether ICRNL turns Enter's
        CR into LF)."""
        minimum, tenths, cr_to_lf = keys
        attrs = termios.tcgetattr(slave)
        attrs[3] &= ~termios.ICANON
        attrs[0] = attrs[0] | termios.ICRNL if cr_to_lf else attrs[0] & ~termios.ICRNL
        attrs[6][termios.VMIN] = minimum
        attrs[6][termios.VTIME] = tenths
        termios.tcsetattr(slave, termios.TCSANOW, attrs)

    @staticmethod
    def screen(raw):
        """What of the bytes read is compared: here, all of them."""
        return raw

    @property
    def output(self):
        return self.screen(self.raw)

    def _read(self, timeout):
        """Appends what arrives within timeout; False when nothing did."""
        if self.eof:
            return False
        ready, _, _ = select.select([self.out_fd], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.out_fd, 4096)
        except OSError as e:  # the terminal's other side is closed
            if e.errno != errno.EIO:
                raise
            chunk = b""
        if not chunk:
            self.eof = True
            return False
        self.raw += chunk
        return True

    def wait_for(self, expected):
        """Waits until standard output so far is exactly `expected`."""
        deadline = time.monotonic() + WAIT
        while len(self.output) < len(expected) and time.monotonic() < deadline and not self.eof:
            self._read(deadline - time.monotonic())
        if self.output != expected:
            raise Failure("standard output, while the program should wait for input:\n"
                          + diff(expected, self.output))
        self.nothing_more()

    def nothing_more(self):
        """Nothing further is written for a while, and the program runs on."""
        before = self.output
        self._read(QUIET)
        if self.output != before:
            raise Failure(f"output while the program should wait: {self.output[len(before):]!r}")
        if self.eof or self.process.poll() is not None:
            raise Failure("the program ended instead of waiting for input:\n" + diff(b"", self.output))

    def type(self, data):
        os.write(self.master, data)

    def finish(self, stdout, stderr, status):
        try:
            self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the program did not end:\n" + diff(stdout, self.output))
        while self._read(WAIT):
            pass
        err = self.ended_stderr()
        problems = []
        if self.output != stdout:
            problems.append("standard output:\n" + diff(stdout, self.output))
        if err != stderr:
            problems.append("standard error:\n" + diff(stderr, err))
        if self.process.returncode != status:
            problems.append(f"exit status {self.process.returncode}, expected {status}")
        if problems:
            raise Failure("\n".join(problems))

    def ended_stderr(self):
        """What the ended program wrote to standard error. It is all in the
        pipe by now, so a quiet pipe ends it: a process the program started
        may hold the pipe open for longer (Wine's desktop process, started
        for the first console that needs it, holds it for the rest of the
        run), and its end would never come."""
        err = b""
        fd = self.process.stderr.fileno()
        while select.select([fd], [], [], QUIET)[0]:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            err += chunk
        return err

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            if stream:
                stream.close()
        os.close(self.master)
        self.scratch.cleanup()


def registrar(cases):
    """A decorator taking a name, which files the function under it in cases."""
    def case(name):
        def register(function):
            cases[name] = function
            return function

        return register

    return case


CASES = {}
terminal_case = registrar(CASES)


def waiting_at(read):
    """Standard output on a shared terminal while read `read` (1..5) waits:
    the prompt's line already ended by the read statement."""
    return ended_stdout(RUN_5[: SHOWN_BEFORE_READ[read - 1]], fails_at_read=read)


F6407 = report("F6407", "READ(CON)", "terminal buffer overflow")


def answer(session, typed=TYPED_5, first=1):
    for read in range(first, 6):
        session.wait_for(waiting_at(read))
        session.type(typed[read - 1])
    session.wait_for(AT_PAUSE)


def answer_until(session, read):
    """Answers the reads before `read` and waits at that one."""
    for earlier in range(1, read):
        session.wait_for(waiting_at(earlier))
        session.type(TYPED_5[earlier - 1])
    session.wait_for(waiting_at(read))



def run(command, steps, expected_stdout, expected_stderr=b"", expected_status=0, **where):
    """A session: steps types into it, then all it wrote is compared."""
    session = Session(command, **where)
    try:
        steps(session)
        session.finish(expected_stdout, expected_stderr, expected_status)
    finally:
        session.close()


@terminal_case("line_end_before_each_read")
def line_end_before_each_read(command):
    # Each answer is typed only once its prompt's line has been ended.
    def steps(s):
        answer(s)
        s.type(b"\n")

    run(command, steps, completed_stdout(RUN_5))


@terminal_case("typed_ahead")
def typed_ahead(command):
    # Every read statement takes one whole line, however many are waiting.
    def steps(s):
        s.wait_for(waiting_at(1))
        s.type(b"".join(TYPED_5) + b"\n")

    run(command, steps, completed_stdout(RUN_5))


@terminal_case("empty_lines_skipped")
def empty_lines_skipped(command):
    def steps(s):
        s.wait_for(waiting_at(1))
        for line in (b"\n", b"  \t\n"):
            s.type(line)
            s.nothing_more()
        s.type(b"5\n")
        answer(s, first=2)
        s.type(b"\n")

    run(command, steps, completed_stdout(RUN_5))


@terminal_case("line_of_130_characters")
def line_of_130_characters(command):
    def steps(s):
        answer(s, [b" " * 129 + b"5\n"] + TYPED_5[1:])
        s.type(b"\n")

    run(command, steps, completed_stdout(RUN_5))


@terminal_case("line_of_131_characters")
def line_of_131_characters(command):
    # The read's line end and then shutdown's: two after the prompt.
    for read in (1, 3):
        def steps(s):
            answer_until(s, read)
            s.type(b" " * 130 + b"5\n")

        run(command, steps, waiting_at(read) + CRLF, F6407, 1)


@terminal_case("ctrl_d_ends_input")
def ctrl_d_ends_input(command):
    for read in (1, 5):
        def steps(s):
            answer_until(s, read)
            s.type(b"\x04")

        run(command, steps, waiting_at(read) + CRLF, end_of_file(), 1)


@terminal_case("ctrl_z_line_ends_input")
def ctrl_z_line_ends_input(command):
    # A line whose last character is Ctrl-Z; what comes before it is lost.
    for line in (b"\x1a\n", b"5\x1a\n"):
        def steps(s):
            answer_until(s, 1)
            s.type(line)

        run(command, steps, waiting_at(1) + CRLF, end_of_file(), 1)


@terminal_case("pause_at_terminal")
def pause_at_terminal(command):
    # Enter, one character, Ctrl-Z, end of input: nothing is run and nothing
    # is reported at the terminal.
    for line in (b"\n", b"x\n", b"\x1a\n", b"\x04"):
        def steps(s):
            answer(s)
            s.type(line)

        run(command, steps, completed_stdout(RUN_5))


@terminal_case("output_redirected")
def output_redirected(command):
    # A separate output unit: the read writes no line end, the next record
    # brings it.
    def steps(s):
        for read in range(1, 6):
            s.wait_for(waiting_at(read)[: -len(CRLF)])
            s.type(TYPED_5[read - 1])
        s.wait_for(AT_PAUSE)
        s.type(b"\n")

    run(command, steps, completed_stdout(RUN_5), stdout="pipe")


@terminal_case("input_redirected")
def input_redirected(command):
    run(command, lambda s: None, completed_stdout(RUN_5), stdin=ANSWERS_5 + b"\n")


@terminal_case("ctrl_d_inside_a_line")
def ctrl_d_inside_a_line(command):
    # Ctrl-D after some text hands it over without a line end; the line goes
    # on until Enter or a second Ctrl-D and is then taken whole.
    at_pause = completed_stdout(RUN_5)[:-len(CRLF)]
    for pieces, expected in (
        ([b"echo abcxx\x04", b"\n"], at_pause + b"abcxx\n" + CRLF),
        ([b"echo abcxx\x04", b"\x04"], at_pause + b"abcxx\n" + CRLF),
        ([b"ech\x04", b"o abcxx\n"], at_pause + b"abcxx\n" + CRLF),
    ):
        def steps(s):
            answer(s)
            s.type(pieces[0])
            s.nothing_more()
            s.type(pieces[1])

        run(command, steps, expected)

    # At a read statement: "3", Ctrl-D, "0", Enter is the lead height 30.
    def steps(s):
        answer_until(s, 5)
        s.type(b"3\x04")
        s.nothing_more()
        s.type(b"0\n")
        s.wait_for(AT_PAUSE)
        s.type(b"\n")

    run(command, steps, completed_stdout(RUN_5))


# Without line editing a read returns whatever has been typed, or with
# VMIN 0 nothing at all once VTIME has passed; Enter is a CR, which ICRNL
# turns into an LF. Each way, every read still takes one line.
KEYS = [(1, 0, True), (1, 0, False), (0, 0, True), (0, 2, False)]
ENTER = b"\r"


@terminal_case("lines_without_line_editing")
def lines_without_line_editing(command):
    typed = [line.replace(b"\n", ENTER) for line in TYPED_5]
    for keys in KEYS:
        def all_at_once(s):
            s.wait_for(waiting_at(1))
            s.type(b"".join(typed) + ENTER)

        def one_at_a_time(s):
            answer(s, typed)
            s.type(ENTER)

        for steps in (all_at_once, one_at_a_time):
            try:
                run(command, steps, completed_stdout(RUN_5), keys=keys)
            except Failure as failure:
                raise Failure(f"VMIN, VTIME, ICRNL {keys}, typed {steps.__name__}: {failure}")


@terminal_case("keys_are_data_without_line_editing")
def keys_are_data_without_line_editing(command):
    # Ctrl-D and DEL edit nothing and end nothing: they reach the command.
    at_pause = completed_stdout(RUN_5)[:-len(CRLF)]
    for keys in KEYS:
        def steps(s):
            answer(s, [line.replace(b"\n", ENTER) for line in TYPED_5])
            s.type(b"echo a\x7fb\x04c" + ENTER)

        run(command, steps, at_pause + b"a\x7fb\x04c\n" + CRLF, keys=keys)


@terminal_case("pause_line_longer_than_its_room")
def pause_line_longer_than_its_room(command):
    # 126 characters fit a typed line. Text beyond them runs nothing, as a
    # NUL does; blanks and tabs beyond them are trimmed, and the line runs.
    at_pause = completed_stdout(RUN_5)[:-len(CRLF)]
    for line, expected in (
        (b"echo ran" + b" " * 120 + b"; echo rest\n", completed_stdout(RUN_5)),
        (b"echo " + b"a" * 122 + b"\n", completed_stdout(RUN_5)),
        (b"echo ran\0 rm -rf x\n", completed_stdout(RUN_5)),
        (b"echo " + b"a" * 121 + b" \t" * 100 + b"\n", at_pause + b"a" * 121 + b"\n" + CRLF),
    ):
        def steps(s):
            answer(s)
            s.type(line)

        run(command, steps, expected)


def run_named_case(cases, usage, argv):
    """argv: CASE -- COMMAND..., or --list; the exit status of the case."""
    if argv[1:] == ["--list"]:
        print("\n".join(cases))
        return 0
    if len(argv) < 4 or argv[2] != "--" or argv[1] not in cases:
        print(usage, file=sys.stderr)
        return 2
    command = [os.path.abspath(arg) if os.sep in arg and os.path.exists(arg) else arg for arg in argv[3:]]
    try:
        cases[argv[1]](command)
    except Failure as failure:
        print(f"{argv[1]}: {failure}")
        return 1
    print(f"{argv[1]}: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(run_named_case(CASES, __doc__, sys.argv))
