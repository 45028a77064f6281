#!/usr/bin/env python3
"""Cost of whole runs of quorlap against a floor program on the same input.

  run_cost.py whole  --quorlap Q --floor F [--bare-floor B] [--syscall-floor C]
                     --peak-rss P [--step-count S] [--before Q0] [--runs N]
  run_cost.py growth --quorlap Q --floor R --peak-rss P --direct D [--step-count S]
                     [--before Q0 --before-direct D0] [--blanks B] [--runs N]
  run_cost.py alternate --quorlap Q --before Q0 [--runner "WORD..."] [--runs N]

Measures user-space instructions counted natively (S, bench/step_count.c,
single-steps the program under ptrace: this machine has no performance
counters, and valgrind changes the start-up of a program that carries its
own; x86-64 only, so without S the instruction rows are left out), wall
time of paired runs in alternating order (spawn to reaped, medians), user
and system CPU time, and peak resident set (see peak_rss.c), and prints the
ratios. Standard output of every measured run goes to /dev/null.

Every program runs in an environment set here, the same in every session:
47 variables like a login session's (the C library's start-up and the
run-time's copy both scan it), and for the whole run also an empty one.

whole: F is bench/floor.c, a static C program that writes the same
transcript; B is bench/bare_floor.c, the same without any C library, so
that F's start-up and exit show apart from the program's own work; C is
bench/syscall_floor.c, B with quorlap's own system calls and writes, so
that what is left is quorlap's own work between them. Q0, if given, is
another quorlap (a build from before a change), measured in the same
alternating runs and shown against the same floors. With S, the system
calls of each program and, for quorlap, the instructions of its write and
read statements and of its start-up steps follow.

growth: R is bench/read_loop.c, run with 132-byte and with 64 KiB reads; D
is quorlap built without the read-ahead of redirected input. Input comes
from the file, and once through a pipe that cat fills; last, the pause's
line holds the blanks, from the file. Q0 and D0, if given, are another
quorlap and its build without read-ahead, run in the same alternation, and
each row shows them too. With S, the instructions of one 132-byte record
of a long line through a pipe: the difference between a line of 2,000 and
one of 1,000 records, divided by 1,000.

alternate: whole runs of Q against Q0, in alternating order, each started
through the runner's words (an emulator: qemu for another processor's
build, cmake/wine-run.sh for a Windows one), on the whole run's input;
wall time medians and their ratio, for builds that cannot be counted or
measured natively.
"""
import argparse
import gc
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DIALOGUE_INPUT = b"5\n10\n10\n20\n30\n\n"


def login_environment():
    """47 variables of the sizes a login session's have."""
    env = {
        "HOME": "/home/user", "USER": "user", "LOGNAME": "user", "SHELL": "/bin/sh",
        "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games",
        "LANG": "C.UTF-8", "TERM": "xterm-256color", "PWD": "/home/user/quorlap",
        "OLDPWD": "/home/user", "SHLVL": "1", "EDITOR": "vi", "PAGER": "less",
        "LESS": "-R", "MAIL": "/var/mail/user", "TZ": "UTC", "HOSTNAME": "build",
        "XDG_RUNTIME_DIR": "/run/user/1000", "XDG_SESSION_TYPE": "tty",
        "XDG_SESSION_CLASS": "user", "XDG_SESSION_ID": "3",
        "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
        "XDG_CONFIG_DIRS": "/etc/xdg", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/run/user/1000/bus",
        "SSH_CONNECTION": "10.0.0.2 50122 10.0.0.5 22", "SSH_CLIENT": "10.0.0.2 50122 22",
        "SSH_TTY": "/dev/pts/0", "MOTD_SHOWN": "pam", "COLORTERM": "truecolor",
        "LS_COLORS": "rs=0:di=01;34:ln=01;36:mh=00:pi=40;33:so=01;35:do=01;35:bd=40;33;01:"
                     "cd=40;33;01:or=40;31;01:mi=00:su=37;41:sg=30;43:ca=00:tw=30;42:ow=34;42:"
                     "st=37;44:ex=01;32:*.tar=01;31:*.tgz=01;31:*.zip=01;31:*.gz=01;31",
        "HISTSIZE": "1000", "HISTFILESIZE": "2000", "HISTCONTROL": "ignoreboth",
        "CC": "gcc", "CXX": "g++", "CFLAGS": "-O2 -g", "MAKEFLAGS": "-j4",
        "GPG_TTY": "/dev/pts/0", "LC_ALL": "C.UTF-8", "LANGUAGE": "en",
        "DEBEMAIL": "user@example.org", "DEBFULLNAME": "A User",
        "VISUAL": "vi", "MANPAGER": "less -s", "CMAKE_GENERATOR": "Ninja",
        "PYTHONDONTWRITEBYTECODE": "1", "TMPDIR": "/tmp", "_": "/usr/bin/quorlap",
    }
    assert len(env) == 47
    return env


ENVIRONMENTS = [("47 variables", login_environment()), ("empty environment", {})]
GROWTH_ENVIRONMENT = ENVIRONMENTS[0][1]


# quorlap's statements and start-up steps whose instructions are shown, by
# the names their symbols end in.
STATEMENT_FUNCTIONS = {
    "write": ["write_begin", "write_character", "write_single", "write_end"],
    "read": ["read_begin", "read_single", "read_end"],
}
STARTUP_FUNCTIONS = ["environment_block", "build_environment", "command_line",
                     "build_argument_list", "classify_standard_handles", "runtime_init",
                     "shutdown"]


def function_addresses(program, names):
    """NAME=ADDRESS arguments of step_count for the functions of program
    whose demangled names end in one of names."""
    listing = subprocess.run(["nm", "-C", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    found = {}
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        if len(parts) != 3 or parts[1] not in "TtWw":
            continue
        name = parts[2].split("(")[0].split("::")[-1]
        if name in names and name not in found:
            found[name] = parts[0]
    return ["%s=%s" % (name, address) for name, address in found.items()]


def stepped(step_count, program, stdin, scratch, env=None, functions=()):
    """Counts the instructions of one run natively; returns (instructions,
    system calls, {function: (calls, instructions)})."""
    report = os.path.join(scratch, "steps")
    arguments = function_addresses(program, functions) if functions else []
    subprocess.run([step_count, report] + arguments + ["--", program], stdin=stdin,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
    totals, calls = {}, {}
    with open(report) as f:
        for line in f:
            fields = line.split()
            if fields[0] == "function":
                calls[fields[1]] = (int(fields[2]), int(fields[3]))
            else:
                totals[fields[0]] = int(fields[1])
    if totals["status"] != 0:
        sys.exit("%s exited with status %d" % (program, totals["status"]))
    return totals["instructions"], totals["system_calls"], calls


def stepped_file(step_count, program, input_path, scratch, env=None, functions=()):
    with open(input_path, "rb") as stdin:
        return stepped(step_count, program, stdin, scratch, env, functions)


def stepped_pipe(step_count, program, input_path, scratch, env=None):
    """stepped with standard input a pipe that cat fills."""
    cat = shutil.which("cat") or "/bin/cat"
    feeder = subprocess.Popen([cat, input_path], stdout=subprocess.PIPE)
    try:
        return stepped(step_count, program, feeder.stdout, scratch, env)
    finally:
        feeder.stdout.close()
        feeder.wait()


def timed_run(program, input_path, env):
    """One run; returns (wall ns, user s, system s, exit status)."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, input_path, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(program, [program], env, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter_ns() - start
    return wall, usage.ru_utime, usage.ru_stime, os.waitstatus_to_exitcode(status)


def paired_runs(programs, input_path, env, runs, warmup):
    """Alternates the order in every pair so that drift hits both alike."""
    results = [[] for _ in programs]
    gc.disable()
    try:
        for _ in range(warmup):
            for p in programs:
                timed_run(p, input_path, env)
        for i in range(runs):
            order = range(len(programs)) if i % 2 == 0 else reversed(range(len(programs)))
            for k in order:
                results[k].append(timed_run(programs[k], input_path, env))
    finally:
        gc.enable()
    for p, rows in zip(programs, results):
        bad = [r[3] for r in rows if r[3] != 0]
        if bad:
            sys.exit("%s exited with status %d" % (p, bad[0]))
    return results


def peak_rss_kb(peak_tool, program, input_path, scratch, env=None, runs=5):
    report = os.path.join(scratch, "peak")
    peaks = []
    for _ in range(runs):
        with open(input_path, "rb") as stdin:
            subprocess.run([peak_tool, report, program], stdin=stdin,
                           stdout=subprocess.DEVNULL, env=env, check=True)
        with open(report) as f:
            peak, status = (int(x) for x in f.read().split())
        if status != 0:
            sys.exit("%s exited with status %d" % (program, status))
        peaks.append(peak)
    return max(peaks)


def output_of(program, input_path, scratch):
    out = os.path.join(scratch, "stdout")
    with open(input_path, "rb") as stdin, open(out, "wb") as stdout:
        status = subprocess.run([program], stdin=stdin, stdout=stdout).returncode
    with open(out, "rb") as f:
        return f.read(), status


def floor_row(name, values, floors, unit, fmt="{:,.0f}"):
    """The quorlap builds, then each floor with their ratios to it."""
    cells = ["%16s" % fmt.format(value) for value in values[:-floors]]
    for value in values[-floors:]:
        ratios = " ".join("%7.2fx" % (ours / value) if value > 0 else "%8s" % "-"
                          for ours in values[:-floors])
        cells.append("%16s %s" % (fmt.format(value), ratios))
    print("%-24s %s" % (name + " (" + unit + ")", " ".join(cells)))


def statement_rows(args, ours, input_path, scratch, env):
    """Instructions of quorlap's statements and start-up steps, counted
    natively, everything they call included."""
    names = [n for group in STATEMENT_FUNCTIONS.values() for n in group] + STARTUP_FUNCTIONS
    counts = [stepped_file(args.step_count, p, input_path, scratch, env, names)[2] for p in ours]
    for kind, group in STATEMENT_FUNCTIONS.items():
        cells = []
        for calls in counts:
            statements = calls.get(group[0], (0, 0))[0]
            total = sum(calls.get(n, (0, 0))[1] for n in group)
            cells.append("%16s" % ("%d: %.1f each" % (statements, total / statements)
                                   if statements else "-"))
        print("%-24s %s" % (kind + " statements", " ".join(cells)))
    for name in STARTUP_FUNCTIONS:
        print("%-24s %s" % (name, " ".join("%16s" % "{:,}".format(calls.get(name, (0, 0))[1])
                                           for calls in counts)))


def measure(args, input_path, scratch, title, env):
    ours = [args.quorlap] + ([args.before] if args.before else [])
    floors = [args.floor] + [f for f in (args.bare_floor, args.syscall_floor) if f]
    programs = ours + floors
    labels = ["quorlap"] + (["before"] if args.before else []) + \
        [os.path.basename(p) for p in floors]
    print("\n%s:\n%-24s %s %s" % (title, "", " ".join("%16s" % label for label in labels[:len(ours)]),
                                   " ".join("%16s %s" % (label, " ".join("%8s" % "ratio" for _ in ours))
                                            for label in labels[len(ours):])))
    if args.step_count:
        steps = [stepped_file(args.step_count, p, input_path, scratch, env) for p in programs]
        floor_row("instructions", [s[0] for s in steps], len(floors), "stepped")
        floor_row("system calls", [s[1] for s in steps], len(floors), "stepped", "{:,}")
        statement_rows(args, ours, input_path, scratch, env)
    runs = paired_runs(programs, input_path, env, args.runs, args.warmup)
    wall = [statistics.median(r[0] for r in rows) / 1000 for rows in runs]
    user = [statistics.median(r[1] for r in rows) * 1e6 for rows in runs]
    system = [statistics.median(r[2] for r in rows) * 1e6 for rows in runs]
    floor_row("wall, median", wall, len(floors), "us", "{:,.1f}")
    floor_row("user CPU, median", user, len(floors), "us")
    floor_row("system CPU, median", system, len(floors), "us")
    rss = [peak_rss_kb(args.peak_rss, p, input_path, scratch, env) for p in programs]
    floor_row("peak RSS", rss, len(floors), "kB")
    print("(%d environment variables; %d paired runs after %d warm-up rounds)" %
          (len(env), args.runs, args.warmup))


def whole(args, scratch):
    input_path = os.path.join(scratch, "input")
    with open(input_path, "wb") as f:
        f.write(DIALOGUE_INPUT)
    ours, our_status = output_of(args.quorlap, input_path, scratch)
    floors = [args.floor] + [f for f in (args.bare_floor, args.syscall_floor) if f]
    for other in floors + ([args.before] if args.before else []):
        theirs, _ = output_of(other, input_path, scratch)
        same = "identical" if ours == theirs else "DIFFERENT"
        print("transcript: quorlap %d bytes (exit %d), %s %d bytes: %s" %
              (len(ours), our_status, os.path.basename(other), len(theirs), same))
    for title, env in ENVIRONMENTS:
        measure(args, input_path, scratch, title, env)


def timed_command(argv, input_path, through_pipe):
    """One run of argv on the input, from a file or through a pipe that
    cat fills; returns (wall ns, user s, system s, exit status)."""
    if not through_pipe:
        actions = [(os.POSIX_SPAWN_OPEN, 0, input_path, os.O_RDONLY, 0),
                   (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
        start = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, GROWTH_ENVIRONMENT, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter_ns() - start
        return wall, usage.ru_utime, usage.ru_stime, os.waitstatus_to_exitcode(status)
    read_end, write_end = os.pipe()
    cat = shutil.which("cat") or "/bin/cat"
    start = time.perf_counter_ns()
    feeder = os.posix_spawn(cat, [cat, input_path], GROWTH_ENVIRONMENT,
                            file_actions=[(os.POSIX_SPAWN_DUP2, write_end, 1),
                                          (os.POSIX_SPAWN_CLOSE, read_end)])
    pid = os.posix_spawn(argv[0], argv, GROWTH_ENVIRONMENT,
                         file_actions=[(os.POSIX_SPAWN_DUP2, read_end, 0),
                                       (os.POSIX_SPAWN_CLOSE, write_end),
                                       (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)])
    os.close(read_end)
    os.close(write_end)
    _, status, usage = os.wait4(pid, 0)
    os.waitpid(feeder, 0)
    wall = time.perf_counter_ns() - start
    return wall, usage.ru_utime, usage.ru_stime, os.waitstatus_to_exitcode(status)


def paired_commands(commands, input_path, through_pipe, runs, warmup):
    """paired_runs for command lines, the order swapped in every pair."""
    results = [[] for _ in commands]
    gc.disable()
    try:
        for _ in range(warmup):
            for c in commands:
                timed_command(c, input_path, through_pipe)
        for i in range(runs):
            order = range(len(commands)) if i % 2 == 0 else reversed(range(len(commands)))
            for k in order:
                results[k].append(timed_command(commands[k], input_path, through_pipe))
    finally:
        gc.enable()
    for c, rows in zip(commands, results):
        bad = [r[3] for r in rows if r[3] != 0]
        if bad:
            sys.exit("%s exited with status %d" % (" ".join(c), bad[0]))
    return [[statistics.median(r[k] for r in rows) for k in range(3)] for rows in results]


def compared(title, names, medians):
    """Wall, user and system time of commands against the last one, with
    their ratios to it."""
    print("%s\n%-24s %s" % (title, "", " ".join("%16s %9s" % (name, "ratio")
                                              for name in names[:-1]) + " %16s" % names[-1]))
    for row, scale, unit, fmt in (("wall, median", 1e-3, "us", "{:,.1f}"),
                                  ("user CPU, median", 1e6, "us", "{:,.0f}"),
                                  ("system CPU, median", 1e6, "us", "{:,.0f}")):
        k = ["wall, median", "user CPU, median", "system CPU, median"].index(row)
        values = [m[k] * scale for m in medians]
        cells = ["%16s %8.2fx" % (fmt.format(v), v / values[-1] if values[-1] > 0 else 0)
                 for v in values[:-1]]
        print("%-24s %s %16s" % (row + " (" + unit + ")", " ".join(cells), fmt.format(values[-1])))


def long_line_input(path, before, blanks, after):
    """before, blanks blanks, then after, written in pieces."""
    with open(path, "wb") as f:
        f.write(before)
        chunk = b" " * (1 << 20)
        left = blanks
        while left > 0:
            f.write(chunk[:min(left, len(chunk))])
            left -= len(chunk)
        f.write(after)
    size = os.path.getsize(path)
    print("input: %d bytes, %d reads of 132 bytes, %d of 64 KiB" %
          (size, (size + 131) // 132, (size + 65535) // 65536))


def pipe_record_cost(args, scratch, programs):
    """Instructions of one 132-byte record of a long line through a pipe."""
    counts = []
    for records in (1000, 2000):
        path = os.path.join(scratch, "pipe-%d" % records)
        with open(path, "wb") as f:
            f.write(b"5" + b" " * (132 * records) + b"\n" + DIALOGUE_INPUT[2:])
        counts.append([stepped_pipe(args.step_count, p, path, scratch, GROWTH_ENVIRONMENT)[0]
                       for p in programs])
    print("instructions a pipe record (stepped): %s" % ", ".join(
        "%s %.1f" % (name, (more - fewer) / 1000) for name, fewer, more in
        zip(["quorlap", "before"], counts[0], counts[1])))


def growth(args, scratch):
    input_path = os.path.join(scratch, "input")
    long_line_input(input_path, b"5", args.blanks, b"\n" + DIALOGUE_INPUT[2:])
    quorlap, direct = [args.quorlap], [args.direct]
    before = [[args.before]] if args.before else []
    before_direct = [[args.before_direct]] if args.before_direct else []
    loop_132, loop_64k = [args.floor, "132"], [args.floor, "65536"]
    if args.step_count:
        pipe_record_cost(args, scratch, [args.quorlap] + [c[0] for c in before])
    # One set of alternating runs for the file, so that every ratio of it
    # comes from the same moments.
    names = ["quorlap"] + (["before"] if before else [])
    direct_names = ["no read-ahead"] + (["before, no r-a"] if before_direct else [])
    ours = [quorlap] + before
    ours_direct = [direct] + before_direct
    file_runs = paired_commands(ours + ours_direct + [loop_64k, loop_132], input_path, False,
                                args.runs, args.warmup)
    n, d = len(ours), len(ours_direct)
    compared("standard input from the file:", names + ["64 KiB loop"],
             file_runs[:n] + [file_runs[n + d]])
    compared("", names + ["132-byte loop"], file_runs[:n] + [file_runs[n + d + 1]])
    compared("", direct_names + ["132-byte loop"], file_runs[n:n + d] + [file_runs[n + d + 1]])
    pipe_runs = paired_commands(ours + [loop_132], input_path, True, args.runs, args.warmup)
    compared("standard input through a pipe:", names + ["132-byte loop"], pipe_runs)
    programs = [args.quorlap, args.direct] + [c[0] for c in before + before_direct]
    rss = [peak_rss_kb(args.peak_rss, p, input_path, scratch, GROWTH_ENVIRONMENT)
           for p in programs]
    print("peak RSS, file (kB): %s" % ", ".join(
        "%s %s" % (name, "{:,}".format(value)) for name, value in
        zip(["quorlap", "no read-ahead"] + (["before"] if before else []) +
            (["before, no read-ahead"] if before_direct else []), rss)))
    # The pause's line as long, after the five answers: blanks, so that no
    # command runs.
    pause_path = os.path.join(scratch, "pause-input")
    long_line_input(pause_path, DIALOGUE_INPUT[:-1], args.blanks, b"\n")
    pause_runs = paired_commands(ours + [loop_64k], pause_path, False, args.runs, args.warmup)
    compared("the pause's line from the file:", names + ["64 KiB loop"], pause_runs)
    print("(%d environment variables; %d paired runs after %d warm-up runs)" %
          (len(GROWTH_ENVIRONMENT), args.runs, args.warmup))


def alternate(args, scratch):
    input_path = os.path.join(scratch, "input")
    with open(input_path, "wb") as f:
        f.write(DIALOGUE_INPUT)
    runner = args.runner.split() if args.runner else []
    commands = [runner + [args.quorlap], runner + [args.before]]
    medians = paired_commands(commands, input_path, False, args.runs, args.warmup)
    compared("whole runs through %s:" % (args.runner or "no runner"), ["quorlap", "before"],
             medians)
    print("(%d paired runs after %d warm-up runs)" % (args.runs, args.warmup))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=["whole", "growth", "alternate"])
    parser.add_argument("--quorlap", required=True)
    parser.add_argument("--floor", help="whole, growth: the floor program")
    parser.add_argument("--bare-floor", help="whole: the floor without a C library")
    parser.add_argument("--syscall-floor", help="whole: the bare floor with quorlap's calls")
    parser.add_argument("--step-count", help="bench/step_count, for native instruction counts")
    parser.add_argument("--peak-rss", help="whole, growth: bench/peak_rss")
    parser.add_argument("--runner", help="alternate: the emulator's command words")
    parser.add_argument("--direct", help="growth: quorlap without the read-ahead")
    parser.add_argument("--before", help="another quorlap, measured alongside")
    parser.add_argument("--before-direct", help="growth: that quorlap without the read-ahead")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--warmup", type=int, default=10)
    parser.add_argument("--blanks", type=int, default=100_000_000)
    args = parser.parse_args()
    if args.mode == "growth" and args.direct is None:
        parser.error("growth needs --direct")
    if args.mode == "alternate" and args.before is None:
        parser.error("alternate needs --before")
    if args.mode != "alternate" and (args.floor is None or args.peak_rss is None):
        parser.error("%s needs --floor and --peak-rss" % args.mode)
    with tempfile.TemporaryDirectory(prefix="quorlap-cost-") as scratch:
        {"whole": whole, "growth": growth, "alternate": alternate}[args.mode](args, scratch)


if __name__ == "__main__":
    main()
