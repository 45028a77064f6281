#!/usr/bin/env python3
"""Cost of whole runs of quorlap against a floor program on the same input.

  run_cost.py whole  --quorlap Q --floor F [--bare-floor B] --peak-rss P [--runs N]
  run_cost.py growth --quorlap Q --floor R --peak-rss P --direct D [--blanks B] [--runs N]

Measures user-space instructions (callgrind, total Ir), wall time of paired
runs in alternating order (spawn to reaped, medians), user and system CPU
time, and peak resident set (see peak_rss.c), and prints the ratios.
Standard output of every measured run goes to /dev/null.

whole: F is bench/floor.c, a static C program that writes the same
transcript; B is bench/bare_floor.c, the same without any C library, so
that F's start-up and exit show apart from the program's own work.

growth: R is bench/read_loop.c, run with 132-byte and with 64 KiB reads; D
is quorlap built without the read-ahead of redirected input. Input comes
from the file, and once through a pipe that cat fills; last, the pause's
line holds the blanks, from the file.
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


def callgrind_ir(program, input_path, scratch, env=None):
    out = os.path.join(scratch, "callgrind.out")
    valgrind = shutil.which("valgrind") or "valgrind"
    with open(input_path, "rb") as stdin:
        subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=" + out, program],
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=env, check=True)
    with open(out) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no instruction total in " + out)


def timed_run(program, input_path):
    """One run; returns (wall ns, user s, system s, exit status)."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, input_path, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(program, [program], os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter_ns() - start
    return wall, usage.ru_utime, usage.ru_stime, os.waitstatus_to_exitcode(status)


def paired_runs(programs, input_path, runs, warmup):
    """Alternates the order in every pair so that drift hits both alike."""
    results = [[] for _ in programs]
    gc.disable()
    try:
        for _ in range(warmup):
            for p in programs:
                timed_run(p, input_path)
        for i in range(runs):
            order = range(len(programs)) if i % 2 == 0 else reversed(range(len(programs)))
            for k in order:
                results[k].append(timed_run(programs[k], input_path))
    finally:
        gc.enable()
    for p, rows in zip(programs, results):
        bad = [r[3] for r in rows if r[3] != 0]
        if bad:
            sys.exit("%s exited with status %d" % (p, bad[0]))
    return results


def peak_rss_kb(peak_tool, program, input_path, scratch, runs=5):
    report = os.path.join(scratch, "peak")
    peaks = []
    for _ in range(runs):
        with open(input_path, "rb") as stdin:
            subprocess.run([peak_tool, report, program], stdin=stdin,
                           stdout=subprocess.DEVNULL, check=True)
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


def ratio_row(name, ours, floor, unit, fmt="{:,.0f}"):
    ratio = ours / floor if floor > 0 else None
    shown = "%8.2fx" % ratio if ratio is not None else "%9s" % "-"
    print("%-24s %16s %16s %s" % (name + " (" + unit + ")", fmt.format(ours),
                                  fmt.format(floor), shown))


def floor_row(name, values, unit, fmt="{:,.0f}"):
    """quorlap, then each floor with quorlap's ratio to it."""
    cells = []
    for value in values[1:]:
        ratio = values[0] / value if value > 0 else None
        cells.append("%16s %s" % (fmt.format(value),
                                  "%8.2fx" % ratio if ratio is not None else "%9s" % "-"))
    print("%-24s %16s %s" % (name + " (" + unit + ")", fmt.format(values[0]), " ".join(cells)))


def measure(args, input_path, scratch):
    programs = [args.quorlap, args.floor] + ([args.bare_floor] if args.bare_floor else [])
    labels = [os.path.basename(p) for p in programs]
    print("%-24s %16s %s" % ("", labels[0],
                             " ".join("%16s %9s" % (label, "ratio") for label in labels[1:])))
    if not args.no_callgrind:
        # The C library's start-up scans the environment, and so does the
        # run-time's copy of it: both programs' counts grow with its size.
        ir = [callgrind_ir(p, input_path, scratch) for p in programs]
        floor_row("instructions", ir, "Ir")
        if args.empty_env_too:
            empty = [callgrind_ir(p, input_path, scratch, env={}) for p in programs]
            floor_row("  empty environment", empty, "Ir")
        if args.bare_floor:
            print("instructions, the C library's start-up and exit (floor - bare): %s Ir"
                  "; quorlap's own (quorlap - floor): %s Ir" %
                  ("{:,}".format(ir[1] - ir[2]), "{:,}".format(ir[0] - ir[1])))
    runs = paired_runs(programs, input_path, args.runs, args.warmup)
    wall = [statistics.median(r[0] for r in rows) / 1000 for rows in runs]
    user = [statistics.median(r[1] for r in rows) * 1e6 for rows in runs]
    system = [statistics.median(r[2] for r in rows) * 1e6 for rows in runs]
    floor_row("wall, median", wall, "us", "{:,.1f}")
    floor_row("user CPU, median", user, "us")
    floor_row("system CPU, median", system, "us")
    rss = [peak_rss_kb(args.peak_rss, p, input_path, scratch) for p in programs]
    floor_row("peak RSS", rss, "kB")
    print("(%d environment variables; %d paired runs after %d warm-up pairs)" %
          (len(os.environ), args.runs, args.warmup))


def whole(args, scratch):
    input_path = os.path.join(scratch, "input")
    with open(input_path, "wb") as f:
        f.write(DIALOGUE_INPUT)
    ours, our_status = output_of(args.quorlap, input_path, scratch)
    floors = [args.floor] + ([args.bare_floor] if args.bare_floor else [])
    for floor_program in floors:
        floor, _ = output_of(floor_program, input_path, scratch)
        same = "identical" if ours == floor else "DIFFERENT"
        print("transcript: quorlap %d bytes (exit %d), %s %d bytes: %s" %
              (len(ours), our_status, os.path.basename(floor_program), len(floor), same))
    args.empty_env_too = True
    measure(args, input_path, scratch)


def timed_command(argv, input_path, through_pipe):
    """One run of argv on the input, from a file or through a pipe that
    cat fills; returns (wall ns, user s, system s, exit status)."""
    if not through_pipe:
        actions = [(os.POSIX_SPAWN_OPEN, 0, input_path, os.O_RDONLY, 0),
                   (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)]
        start = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter_ns() - start
        return wall, usage.ru_utime, usage.ru_stime, os.waitstatus_to_exitcode(status)
    read_end, write_end = os.pipe()
    cat = shutil.which("cat") or "/bin/cat"
    start = time.perf_counter_ns()
    feeder = os.posix_spawn(cat, [cat, input_path], os.environ,
                            file_actions=[(os.POSIX_SPAWN_DUP2, write_end, 1),
                                          (os.POSIX_SPAWN_CLOSE, read_end)])
    pid = os.posix_spawn(argv[0], argv, os.environ,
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
    """Wall, user and system time of two commands, with their ratio."""
    print("%s\n%-24s %16s %16s %9s" % (title, "", names[0], names[1], "ratio"))
    ratio_row("wall, median", medians[0][0] / 1000, medians[1][0] / 1000, "us", "{:,.1f}")
    ratio_row("user CPU, median", medians[0][1] * 1e6, medians[1][1] * 1e6, "us")
    ratio_row("system CPU, median", medians[0][2] * 1e6, medians[1][2] * 1e6, "us")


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


def growth(args, scratch):
    input_path = os.path.join(scratch, "input")
    long_line_input(input_path, b"5", args.blanks, b"\n" + DIALOGUE_INPUT[2:])
    quorlap, direct = [args.quorlap], [args.direct]
    loop_132, loop_64k = [args.floor, "132"], [args.floor, "65536"]
    if not args.no_callgrind:
        ir = [callgrind_ir(p, input_path, scratch) for p in (args.quorlap, args.direct)]
        print("%-24s %16s %16s %9s" % ("", "quorlap", "no read-ahead", "ratio"))
        ratio_row("instructions, file", ir[0], ir[1], "Ir")
    # One set of alternating runs for the file, so that every ratio of it
    # comes from the same moments.
    file_runs = paired_commands([quorlap, loop_64k, loop_132, direct], input_path, False,
                                args.runs, args.warmup)
    compared("standard input from the file:", ["quorlap", "64 KiB loop"],
             [file_runs[0], file_runs[1]])
    compared("", ["quorlap", "132-byte loop"], [file_runs[0], file_runs[2]])
    compared("", ["no read-ahead", "132-byte loop"], [file_runs[3], file_runs[2]])
    pipe_runs = paired_commands([quorlap, loop_132], input_path, True, args.runs, args.warmup)
    compared("standard input through a pipe:", ["quorlap", "132-byte loop"], pipe_runs)
    rss = [peak_rss_kb(args.peak_rss, p, input_path, scratch) for p in (args.quorlap, args.direct)]
    print("%-24s %16s %16s %9s" % ("", "quorlap", "no read-ahead", "more"))
    print("%-24s %16s %16s %+7d kB" % ("peak RSS, file (kB)", "{:,}".format(rss[0]),
                                        "{:,}".format(rss[1]), rss[0] - rss[1]))
    # The pause's line as long, after the five answers: blanks, so that no
    # command runs.
    pause_path = os.path.join(scratch, "pause-input")
    long_line_input(pause_path, DIALOGUE_INPUT[:-1], args.blanks, b"\n")
    pause_runs = paired_commands([quorlap, loop_64k], pause_path, False, args.runs, args.warmup)
    compared("the pause's line from the file:", ["quorlap", "64 KiB loop"], pause_runs)
    print("(%d environment variables; %d paired runs after %d warm-up runs)" %
          (len(os.environ), args.runs, args.warmup))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=["whole", "growth"])
    parser.add_argument("--quorlap", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--bare-floor", help="whole: the floor without a C library")
    parser.add_argument("--peak-rss", required=True)
    parser.add_argument("--direct", help="growth: quorlap without the read-ahead")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--warmup", type=int, default=10)
    parser.add_argument("--blanks", type=int, default=100_000_000)
    parser.add_argument("--no-callgrind", action="store_true")
    args = parser.parse_args()
    if args.mode == "growth" and args.direct is None:
        parser.error("growth needs --direct")
    with tempfile.TemporaryDirectory(prefix="quorlap-cost-") as scratch:
        (whole if args.mode == "whole" else growth)(args, scratch)


if __name__ == "__main__":
    main()
