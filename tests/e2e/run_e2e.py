"""Runs one transcript case against the program and compares standard
output, standard error and the exit status byte for byte.

    run_e2e.py [--target posix|windows] CASE -- COMMAND [ARG...]
    run_e2e.py --list

Each run of the case is made twice: standard input from a regular file
(with standard output and error to files), and from a pipe that already
holds all of the input (with output and error to pipes). A run that names
pieces of its input is also fed them through a pipe one at a time, the next
only once the program has gone quiet; on POSIX once more with the pipe
non-blocking. Every way must give the same transcript. COMMAND is the
program, after the emulator prefix when there is one.
"""

import os
import select
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import CASES  # noqa: E402
from dialogue import byte_diff  # noqa: E402

TIMEOUT = 120  # seconds; an emulator's first start can be slow
PIPE_CAPACITY = 65536  # Linux's default: the whole input fits before the program starts
QUIET = 0.5  # seconds without output after which the program is taken to wait for input


def environment(additions):
    env = dict(os.environ)
    # The emulator's diagnostics would land in the compared standard error.
    env.setdefault("WINEDEBUG", "-all")
    env.update(additions)
    return env


def through_files(command, run, workdir):
    paths = {name: os.path.join(workdir, name) for name in ("stdin", "stdout", "stderr")}
    with open(paths["stdin"], "wb") as f:
        f.write(run.stdin)
    with open(paths["stdin"], "rb") as stdin, open(paths["stdout"], "wb") as stdout, \
            open(paths["stderr"], "wb") as stderr:
        status = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=stderr,
                                env=environment(run.env), cwd=workdir, timeout=TIMEOUT).returncode
    with open(paths["stdout"], "rb") as f:
        out = f.read()
    with open(paths["stderr"], "rb") as f:
        err = f.read()
    return out, err, status


def through_pipes(command, run, workdir):
    if len(run.stdin) >= PIPE_CAPACITY:
        raise ValueError("input too large to sit in a pipe whole")
    read_end, write_end = os.pipe()
    try:
        os.write(write_end, run.stdin)
    finally:
        os.close(write_end)
    try:
        process = subprocess.run(command, stdin=read_end, capture_output=True,
                                 env=environment(run.env), cwd=workdir, timeout=TIMEOUT)
    finally:
        os.close(read_end)
    return process.stdout, process.stderr, process.returncode


def until_quiet(stdout, out, deadline, output_first):
    """Collects standard output until none has come for QUIET seconds (and,
    with output_first, some has come at all); False once it has ended."""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([stdout], [], [], QUIET)
        if not ready:
            if out or not output_first:
                return True
            continue
        chunk = os.read(stdout, 65536)
        if not chunk:
            return False
        out.extend(chunk)
    return True


def through_pieces(command, run, workdir, non_blocking=False):
    """Writes each piece once the program waits (its first prompt comes
    before its first read), so that every read but the last of a record
    ends inside it."""
    read_end, write_end = os.pipe()
    if non_blocking:
        os.set_blocking(read_end, False)
    try:
        process = subprocess.Popen(command, stdin=read_end, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=environment(run.env), cwd=workdir)
    finally:
        os.close(read_end)
    out = bytearray()
    deadline = time.monotonic() + TIMEOUT
    with process:
        try:
            running = True
            for index, piece in enumerate(run.pieces):
                if running:
                    running = until_quiet(process.stdout.fileno(), out, deadline, output_first=index == 0)
                try:
                    os.write(write_end, piece)
                except BrokenPipeError:
                    break
        finally:
            os.close(write_end)
        while until_quiet(process.stdout.fileno(), out, deadline, output_first=False):
            if process.poll() is not None or time.monotonic() >= deadline:
                break
        try:
            status = process.wait(timeout=max(deadline - time.monotonic(), 1))
        except subprocess.TimeoutExpired:
            process.kill()
            raise
        out.extend(process.stdout.read())
        err = process.stderr.read()
    return bytes(out), err, status


def through_non_blocking_pieces(command, run, workdir):
    return through_pieces(command, run, workdir, non_blocking=True)


def compare(what, expected, actual):
    if expected == actual:
        return []
    return [f"  {what} differs:"] + ["    " + line for line in byte_diff(expected, actual)]


def check(command, run, target):
    expected_stdout = run.stdout[target] if isinstance(run.stdout, dict) else run.stdout
    problems = []
    modes = [("file", through_files), ("pipe", through_pipes)]
    if run.pieces:
        modes.append(("pipe, in pieces", through_pieces))
        if target == "posix":
            modes.append(("non-blocking pipe, in pieces", through_non_blocking_pieces))
    for mode, runner in modes:
        with tempfile.TemporaryDirectory() as workdir:
            try:
                out, err, status = runner(command, run, workdir)
            except subprocess.TimeoutExpired:
                problems.append(f"[{run.label}, stdin from a {mode}] no exit within {TIMEOUT} s")
                continue
        found = compare("standard output", expected_stdout, out) + compare("standard error", run.stderr, err)
        if status != run.status:
            found.append(f"  exit status {status}, expected {run.status}")
        if found:
            problems.append(f"[{run.label}, stdin from a {mode}]")
            problems.extend(found)
    return problems


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    target = "posix"
    if len(argv) > 2 and argv[1] == "--target":
        target = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 4 or argv[2] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    name = argv[1]
    # The runs happen in a scratch folder: keep paths given relative to here.
    command = [os.path.abspath(arg) if os.sep in arg and os.path.exists(arg) else arg for arg in argv[3:]]
    if name not in CASES:
        print(f"no case {name}", file=sys.stderr)
        return 2
    problems = []
    for run in CASES[name]:
        problems.extend(check(command, run, target))
    print("\n".join(problems) if problems else f"{name}: {len(CASES[name])} run(s) match, file and pipe")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
