"""Runs one transcript case against the program and compares standard
output, standard error and the exit status byte for byte.

    run_e2e.py [--target posix|windows] CASE -- COMMAND [ARG...]
    run_e2e.py --list

Each run of the case is made twice: standard input from a regular file
(with standard output and error to files), and from a pipe that already
holds all of the input (with output and error to pipes). COMMAND is the
program, after the emulator prefix when there is one.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import CASES  # noqa: E402
from dialogue import byte_diff  # noqa: E402

TIMEOUT = 120  # seconds; an emulator's first start can be slow
PIPE_CAPACITY = 65536  # Linux's default: the whole input fits before the program starts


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


def compare(what, expected, actual):
    if expected == actual:
        return []
    return [f"  {what} differs:"] + ["    " + line for line in byte_diff(expected, actual)]


def check(command, run, target):
    expected_stdout = run.stdout[target] if isinstance(run.stdout, dict) else run.stdout
    problems = []
    for mode, runner in (("file", through_files), ("pipe", through_pipes)):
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
