#!/usr/bin/env python3
"""Standard input from a regular file: the program that reads it ahead in
large blocks against the same program built to read the file 132 bytes at
a time. For each file both must give the same standard output, standard
error and exit status, and leave the file offset at the same place, both
when the program runs alone and when a script reads on after it
({ quorlap; cat; } < file). Some files are run otherwise: with standard
output on the same open file (quorlap <>file >&0), or changed while the
program waits to write to a full pipe.

    compare_reads.py [--emulator E]... --read-rest R CASE AHEAD DIRECT
    compare_reads.py --list

AHEAD and DIRECT are the two programs, R a program that copies the rest of
its standard input to standard output (the pause's command in some cases),
E the emulator's command words when the programs need one.
"""

import argparse
import fcntl
import os
import subprocess
import sys
import tempfile
import time

TIMEOUT = 120  # seconds; an emulator's first start can be slow
RECORD = 132
BLOCK = 65536
CTRL_Z = b"\x1a"

ANSWERS = b"5\n10\n10\n20\n30\n"
COMPLETE, REPORT = 0, 1


class Change:
    """Made to the file once its offset has reached at_offset and the
    program is waiting to write the record that starts with blocked_at (the
    pipe on standard output is full): truncate it to truncate_to, or write
    new_bytes at the offset."""

    def __init__(self, at_offset, blocked_at, truncate_to=None, new_bytes=None):
        self.at_offset = at_offset
        self.blocked_at = blocked_at
        self.truncate_to = truncate_to
        self.new_bytes = new_bytes


class Case:
    def __init__(self, stdin, status, stderr_has=b"", read_rest_at_pause=False, shared=False,
                 change=None, stdout_has=b"", stdout_lacks=None):
        self.stdin = stdin
        self.status = status  # what the file is made to end in; guards the fixture itself
        self.stderr_has = stderr_has
        self.stdout_has = stdout_has
        self.stdout_lacks = stdout_lacks
        self.read_rest_at_pause = read_rest_at_pause
        self.shared = shared  # standard output on standard input's open file
        self.change = change


CASES = {}


def case(name, *args, **kwargs):
    CASES[name] = Case(*args, **kwargs)


def radius_line_with(mark_at, length, mark=CTRL_Z):
    """"5", blanks and LF: length bytes in all, with mark at each offset of
    mark_at. The read statement skips the line after its value."""
    line = bytearray(b"5" + b" " * (length - 2) + b"\n")
    for at in mark_at:
        line[at:at + 1] = mark
    return bytes(line)


def at_index_of_read(index, read):
    """File offset of index within the read-th 132-byte read (from 1)."""
    return (read - 1) * RECORD + index


READ_REST = b"@READ_REST@"  # the copying program's name, filled in per target
REST = b"".join(b"after the run %d\n" % n for n in range(3000))  # crosses blocks

# The Ctrl-Z rule: three bytes before the end of a full read ends the input.
case("ctrl_z_in_second_read",
     radius_line_with([at_index_of_read(129, 2)], 3 * RECORD) + ANSWERS[2:] + b"\n" + REST,
     REPORT, b"F6501")
case("ctrl_z_in_thousandth_read",
     radius_line_with([at_index_of_read(129, 1000)], 1200 * RECORD) + ANSWERS[2:] + b"\n" + REST,
     REPORT, b"F6501")
# Anywhere else it is an ordinary byte, in the skipped line and in a value.
case("ctrl_z_not_three_from_the_end",
     radius_line_with([at_index_of_read(i, r) for r in (2, 600) for i in (0, 128, 130, 131)],
                      700 * RECORD) + ANSWERS[2:] + b"\n" + REST,
     COMPLETE)
case("ctrl_z_in_a_value", b"5\n10\x1a\n", REPORT, b"F6103")
# The last read is short only at the end of the file: an LF is added to it.
padded = radius_line_with([], 700 * RECORD - len(ANSWERS) + 2 - 1) + ANSWERS[2:] + b"\n"
assert len(padded) % RECORD == 0
case("size_a_multiple_of_the_record", padded, COMPLETE)
case("size_one_byte_more_than_a_multiple", padded[:-1] + b"x\n", COMPLETE)
# A final line without LF that fills its read gets none: the pause reads on.
case("final_line_without_line_end", padded[:-1] + b"x", REPORT, b"F6501")
case("final_line_without_line_end_short_read", padded[:-1] + b"x \t", COMPLETE)
case("values_end_without_line_end", radius_line_with([], 500 * RECORD) + b"10\n10\n20\n30",
     REPORT, b"F6501")
# Lines, values and the record that ends a skipped line across blocks.
for lf_at in (BLOCK - 2, BLOCK - 1, BLOCK, BLOCK + 1, 2 * BLOCK - RECORD):
    case("line_end_at_%d" % lf_at, radius_line_with([], lf_at + 1) + ANSWERS[2:] + b"\n" + REST,
         COMPLETE)
case("value_across_a_block", radius_line_with([], BLOCK - 1) + b"10\n" * 4 + b"\n" + REST, COMPLETE)
case("many_short_lines", b"5\n" + b"\n" * (3 * BLOCK) + b"10\n10\n20\n30\n\n" + REST, COMPLETE)
# The pause's command reads the rest of standard input (the line names the
# copying program).
case("pause_command_reads_the_rest",
     radius_line_with([], 300 * RECORD) + ANSWERS[2:] + READ_REST + b"\n" + REST,
     COMPLETE, read_rest_at_pause=True)
case("pause_command_after_short_lines", ANSWERS + READ_REST + b"\n" + REST, COMPLETE,
     read_rest_at_pause=True)
# A pause line across blocks whose text does not fit runs nothing; one that
# goes on with blanks alone runs, and its command reads on after the line.
case("pause_line_too_long_runs_nothing",
     ANSWERS + b"echo CUT-RAN " + b"x" * (3 * BLOCK) + b"\n" + REST, COMPLETE,
     stdout_lacks=b"CUT-RAN")
case("pause_line_of_blanks_runs", ANSWERS + READ_REST + b" \t" * (2 * BLOCK) + b"\n" + REST,
     COMPLETE, read_rest_at_pause=True)
case("pause_line_of_blanks_ended_by_cr", ANSWERS + READ_REST + b" " * (2 * BLOCK) + b"\r\n" + REST,
     COMPLETE, read_rest_at_pause=True)
# Text as the second block starts (the first is read after the first
# record), blanks before and after it.
case("pause_line_with_text_deep_in_blanks",
     ANSWERS + b"echo HIDDEN-RAN" + b" " * (RECORD + BLOCK - len(ANSWERS) - 15) + b"x" + b" " * BLOCK
     + b"\n" + REST, COMPLETE, stdout_lacks=b"HIDDEN-RAN")
# Each way a run ends with input left over.
case("ends_after_the_pause", ANSWERS + b"\n" + REST, COMPLETE)
case("ends_with_a_report", b"5\nabc\n" + REST, REPORT, b"F6103")
case("ends_at_the_end_of_input", ANSWERS, REPORT, b"F6501")
case("ends_with_a_floating_point_report", b"1e38\n" + ANSWERS[2:] + b"\n" + REST, REPORT,
     b"MATH")


# Nothing is held read ahead across statements: the file changed while the
# program waits to write after the first answer's long line (its LF ends
# the 8th read) is read as changed, and so is the pause's line.
LONG_RADIUS = radius_line_with([], 8 * RECORD)
case("file_truncated_while_writing", LONG_RADIUS + ANSWERS[2:] + b"\n", REPORT, b"F6501",
     change=Change(8 * RECORD, b"Base area=", truncate_to=8 * RECORD))
case("file_rewritten_while_writing", LONG_RADIUS + ANSWERS[2:] + b"\n", COMPLETE,
     change=Change(8 * RECORD, b"Base area=", new_bytes=b"77\n"), stdout_has=b"6047.566000")
LONG_LAST = ANSWERS[:-1] + b" " * (8 * RECORD - len(ANSWERS)) + b"\n"
case("pause_line_truncated_while_writing", LONG_LAST + b"\n", REPORT, b"F6501",
     change=Change(8 * RECORD, b"Weight of the cone=", truncate_to=8 * RECORD))
# Standard output writes at the offset that the reads leave.
case("standard_output_on_the_same_file",
     b" " * 1000 + b"\n" + ANSWERS + b"\n" + b"T" * 2000 + b"\n", COMPLETE, shared=True)


def environment():
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    # The command runs through the usual interpreter.
    env["SHELL"] = "/bin/sh"
    return env


def stdin_of(args, run_case):
    name = args.read_rest.encode()
    if any("wine" in os.path.basename(word) for word in args.emulator):
        # A Windows program names it by drive; the root is drive Z: under Wine.
        name = b"Z:" + name.replace(b"/", b"\\")
    elif args.emulator:
        # The interpreter the pause starts cannot run the target's programs
        # itself: the line names the emulator too.
        name = " ".join(args.emulator + [args.read_rest]).encode()
    return run_case.stdin.replace(READ_REST, name)


def one_run(command, stdin, env, workdir, after_script):
    """stdout, stderr, status, offset left in the file, bytes after it."""
    path = os.path.join(workdir, "stdin")
    with open(path, "wb") as f:
        f.write(stdin)
    if after_script:
        command = ["sh", "-c", '"$@"; status=$?; cat; exit $status', "sh"] + command
    out_path, err_path = os.path.join(workdir, "stdout"), os.path.join(workdir, "stderr")
    with open(path, "rb") as stdin, open(out_path, "wb") as stdout, open(err_path, "wb") as stderr:
        status = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=stderr, env=env,
                                cwd=workdir, timeout=TIMEOUT).returncode
        offset = os.lseek(stdin.fileno(), 0, os.SEEK_CUR)
        rest = stdin.read()
    with open(out_path, "rb") as f:
        out = f.read()
    with open(err_path, "rb") as f:
        err = f.read()
    return {"stdout": out, "stderr": err, "status": status, "offset": offset, "rest": rest}


def shared_run(command, stdin, env, workdir):
    """quorlap <>file >&0: the file afterwards stands for standard output."""
    path = os.path.join(workdir, "stdin")
    with open(path, "wb") as f:
        f.write(stdin)
    err_path = os.path.join(workdir, "stderr")
    fd = os.open(path, os.O_RDWR)
    try:
        with open(err_path, "wb") as stderr:
            status = subprocess.run(command, stdin=fd, stdout=fd, stderr=stderr, env=env,
                                    cwd=workdir, timeout=TIMEOUT).returncode
        offset = os.lseek(fd, 0, os.SEEK_CUR)
    finally:
        os.close(fd)
    with open(path, "rb") as f:
        out = f.read()
    with open(err_path, "rb") as f:
        err = f.read()
    return {"stdout": out, "stderr": err, "status": status, "offset": offset, "rest": b""}


def blocked_writing(pid):
    """True when a thread of pid waits in a pipe write."""
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/wchan" % (pid, task)) as f:
                if "pipe_write" in f.read():
                    return True
    except OSError:
        pass
    return False


def changed_run(command, stdin, env, workdir, change, written_before):
    """The program writes to a pipe with room for written_before bytes and
    one more, so that it waits at the record after them; the file is
    changed then, and the pipe drained."""
    path = os.path.join(workdir, "stdin")
    with open(path, "wb") as f:
        f.write(stdin)
    err_path = os.path.join(workdir, "stderr")
    read_end, write_end = os.pipe()
    capacity = fcntl.fcntl(write_end, fcntl.F_GETPIPE_SZ)
    filler = capacity - written_before - 1
    os.write(write_end, b"\0" * filler)
    with open(path, "rb") as stdin_file, open(err_path, "wb") as stderr:
        child = subprocess.Popen(command, stdin=stdin_file, stdout=write_end, stderr=stderr,
                                 env=env, cwd=workdir)
        os.close(write_end)
        deadline = time.monotonic() + TIMEOUT
        while not (os.lseek(stdin_file.fileno(), 0, os.SEEK_CUR) >= change.at_offset and
                   blocked_writing(child.pid)):
            if child.poll() is not None or time.monotonic() > deadline:
                child.kill()
                child.wait()
                os.close(read_end)
                return None
            time.sleep(0.01)
        if change.truncate_to is not None:
            os.truncate(path, change.truncate_to)
        else:
            with open(path, "r+b") as f:
                f.seek(change.at_offset)
                f.write(change.new_bytes)
        out = b""
        while True:
            block = os.read(read_end, 65536)
            if not block:
                break
            out += block
        os.close(read_end)
        status = child.wait(timeout=TIMEOUT)
        offset = os.lseek(stdin_file.fileno(), 0, os.SEEK_CUR)
        rest = stdin_file.read()
    with open(err_path, "rb") as f:
        err = f.read()
    return {"stdout": out[filler:], "stderr": err, "status": status, "offset": offset,
            "rest": rest}


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def forms_of(run_case, args, env):
    """(form, run(program)) for each way the case is run."""
    stdin = stdin_of(args, run_case)
    if run_case.shared:
        return [("quorlap <>file >&0", lambda program, workdir: shared_run(
            args.emulator + [program], stdin, env, workdir))]
    if run_case.change is not None:
        # Where the program is to wait: the record the direct build writes
        # after the answer, when the file is left alone.
        with tempfile.TemporaryDirectory(prefix="quorlap-reads-") as workdir:
            plain = one_run(args.emulator + [args.direct], stdin, env, workdir, False)
        written_before = plain["stdout"].find(b"\r\n" + run_case.change.blocked_at)
        if written_before < 0:
            sys.exit("the direct build never writes %r" % run_case.change.blocked_at)
        return [("file changed while quorlap waits to write", lambda program, workdir:
                 changed_run(args.emulator + [program], stdin, env, workdir, run_case.change,
                             written_before))]
    return [(("{ quorlap; cat; } < file" if after_script else "quorlap < file"),
             lambda program, workdir, after_script=after_script: one_run(
                 args.emulator + [program], stdin, env, workdir, after_script))
            for after_script in (False, True)]


def compare(name, args):
    run_case = CASES[name]
    env = environment()
    failures = []
    for form, run in forms_of(run_case, args, env):
        results = {}
        for label, program in (("read-ahead", args.ahead), ("direct", args.direct)):
            with tempfile.TemporaryDirectory(prefix="quorlap-reads-") as workdir:
                results[label] = run(program, workdir)
        ahead, direct = results["read-ahead"], results["direct"]
        if ahead is None or direct is None:
            failures.append("%s: the %s build never waited to write" %
                            (form, "read-ahead" if ahead is None else "direct"))
            continue
        for key in ("stdout", "stderr", "status", "offset", "rest"):
            if ahead[key] != direct[key]:
                detail = ""
                if isinstance(ahead[key], bytes):
                    at = first_difference(ahead[key], direct[key])
                    detail = " (lengths %d, %d; first difference at %d: %r against %r)" % (
                        len(ahead[key]), len(direct[key]), at, ahead[key][at:at + 40],
                        direct[key][at:at + 40])
                else:
                    detail = ": %r against %r" % (ahead[key], direct[key])
                failures.append("%s: %s differs%s" % (form, key, detail))
        if (direct["status"] != run_case.status or run_case.stderr_has not in direct["stderr"] or
                run_case.stdout_has not in direct["stdout"] or
                (run_case.stdout_lacks is not None and run_case.stdout_lacks in direct["stdout"])):
            failures.append("%s: the file does not end the run as meant: status %d, stderr %r" %
                            (form, direct["status"], direct["stderr"][:200]))
        # The program's last record still holds the start of the rest.
        if run_case.read_rest_at_pause and not direct["stdout"].endswith(REST[RECORD:] + b"\r\n"):
            failures.append("%s: the pause's command did not show the rest" % form)
    for failure in failures:
        print("%s: %s" % (name, failure))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--read-rest")
    parser.add_argument("case", nargs="?")
    parser.add_argument("ahead", nargs="?")
    parser.add_argument("direct", nargs="?")
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        return 0
    return compare(args.case, args)


if __name__ == "__main__":
    sys.exit(main())
