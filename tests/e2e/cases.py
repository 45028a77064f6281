"""Transcript cases: standard input, and the exact standard output, standard
error and exit status of the whole program.

Value texts are written out where they are known in advance (the reference
runs, and what follows from them by sign or by zero); the others come from
the oracle (oracle.py), and `shown` checks the oracle against every known
text it is given. Each case or group is one CTest test, e2e.<name>, as
`run_e2e.py --list` names them.
"""

import oracle
from dialogue import (
    completed_stdout,
    end_of_file,
    ended_stdout,
    overflow,
    report,
)


class Run:
    """One run. stdout may be a dict by target ("posix", "windows") where the
    bytes depend on the command interpreter."""

    def __init__(self, label, stdin, stdout, stderr=b"", status=0, env=None, pieces=None):
        self.label = label
        self.stdin = b"".join(pieces) if pieces else stdin
        self.pieces = pieces
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.env = env or {}


CASES = {}


def case(name, stdin, stdout, stderr=b"", status=0, env=None):
    group(name, [Run(name, stdin, stdout, stderr, status, env)])


def group(name, runs):
    if name in CASES:
        raise ValueError(f"case {name} defined twice")
    CASES[name] = runs


def answers(*lines):
    """Standard input holding these lines, each ended by LF."""
    return b"".join(line.encode("latin-1") + b"\n" for line in lines)


def shown(typed, known):
    """The shown texts of a run typed as `typed`: the oracle's, with each
    known text (index -> text) checked against it."""
    texts = oracle.shown_texts(*typed)
    for index, text in known.items():
        if texts[index] != text:
            raise AssertionError(f"oracle gives {texts[index]!r} for {typed} value {index}, known {text!r}")
    return texts


# The reference run: radius 5, heights 10 and 10, new heights 20
# and 30 (the weights use only the new ones).
RUN_5 = ["78.539820", "785.398200", "261.799400", "1047.198000", "12.330750", "8.953540", "21.284290"]
ANSWERS_5 = answers("5", "10", "10", "20", "30")
# Result lines written before each of the five read statements.
SHOWN_BEFORE_READ = [0, 1, 2, 4, 5]


def ended_by_end_of_input(read, stdin):
    return dict(
        stdin=stdin,
        stdout=ended_stdout(RUN_5[: SHOWN_BEFORE_READ[read - 1]], fails_at_read=read),
        stderr=end_of_file(),
        status=1,
    )


# --- complete runs and the pause's line ------------------------------------

case("complete_run", ANSWERS_5 + b"\n", completed_stdout(RUN_5))
# The pause finds no line: its error carries the last statement's kind.
case("no_pause_line", ANSWERS_5, completed_stdout(RUN_5), end_of_file("WRITE(CON)"), 1)
case("no_final_line_end", b"5\n10\n10\n20\n30", completed_stdout(RUN_5), end_of_file("WRITE(CON)"), 1)
case("crlf_line_ends", b"5\r\n10\r\n10\r\n20\r\n30\r\n\r\n", completed_stdout(RUN_5))

# The pause's line, trimmed at its end, goes to the command interpreter
# (SHELL on Linux, the one COMSPEC names on Windows); its output lands between
# the prompt and shutdown's line end.
AT_PAUSE = completed_stdout(RUN_5)[:-2]  # all but shutdown's line end
SH = {"SHELL": "/bin/sh"}
case("pause_runs_command", ANSWERS_5 + b"echo ran  \t \n",
     {"posix": AT_PAUSE + b"ran\n\r\n", "windows": AT_PAUSE + b"ran\r\n\r\n"}, env=SH)
# A line whose trimmed text does not fit the 128 characters runs nothing:
# its first 128 would be a command nobody typed.
group("pause_long_line_runs_nothing", [
    Run(label, ANSWERS_5 + line + b"\n", completed_stdout(RUN_5), env=SH) for label, line in (
        ("129 characters", b"echo " + b"a" * 124),
        ("text after the room", b"echo ran" + b" " * 120 + b"; echo rest"),
        ("text after blanks beyond the room", b"echo ran" + b" " * 300 + b"x"),
    )
])
# Blanks and tabs alone past the room: the trimmed text fits, and runs.
case("pause_long_line_of_blanks_runs", ANSWERS_5 + b"echo " + b"a" * 123 + b" \t" * 100 + b"\n",
     {"posix": AT_PAUSE + b"a" * 123 + b"\n\r\n", "windows": AT_PAUSE + b"a" * 123 + b"\r\n\r\n"}, env=SH)
# The interpreter would take the text up to the NUL alone.
group("pause_nul_runs_nothing", [
    Run(repr(line), ANSWERS_5 + line + b"\n", completed_stdout(RUN_5), env=SH)
    for line in (b"echo ran\0; echo more", b"\0echo ran", b"echo ran\0")
])
# One character, once trimmed: nothing runs (a run would complain on stderr).
group("pause_one_character", [
    Run(repr(line), ANSWERS_5 + line + b"\n", completed_stdout(RUN_5), env=SH) for line in (b"x", b"y \t ")
])

# --- end of input at each prompt -------------------------------------------

case("eof_at_radius", **ended_by_end_of_input(1, b""))
case("eof_at_cylinder_height", **ended_by_end_of_input(2, b"5\n"))
# The last value has no line end: it is still read.
case("eof_at_cone_height", **ended_by_end_of_input(3, b"5\r\n10"))
case("eof_at_steel_height", **ended_by_end_of_input(4, b"5\n10\n10\n"))
case("eof_at_lead_height", **ended_by_end_of_input(5, b"5\n10\n10\n20\n"))
# One read brings all 10 bytes, the third from its end a Ctrl-Z: the whole
# read is the end of input, and the 5 before it is never stored.
case("ctrl_z_ends_input", **ended_by_end_of_input(1, b"5\r\n10\r\n\x1a\r\n"))

# --- how the records of redirected input are taken --------------------------

case("empty_and_blank_lines_skipped", b"\n \n5\n\t\n\n10\n10\n20\n30\n\n", completed_stdout(RUN_5))
case("text_after_value_discarded", answers("5 99", "10,99", "10/", "20 junk", "30 3*7", ""),
     completed_stdout(RUN_5))
# 5 written with a letterless exponent, a repeat count, a D exponent.
case("value_forms", answers("50-1", "1.0e1", "+10,", "2*20", "3.0D+01", ""), completed_stdout(RUN_5))
# The rest of the radius line spans several 132-byte reads.
case("long_line_rest_skipped", answers("5" + " " * 300 + "junk", "10", "10", "20", "30", ""),
     completed_stdout(RUN_5))
# The first 132-byte read ends inside "5.0".
case("value_across_reads", answers(" " * 130 + "5.0", "10", "10", "20", "30", ""),
     completed_stdout(RUN_5))
# Null values leave the heights as the first reads set them.
case("null_values_keep_heights", answers("5", "10", "10", ",", "/", ""),
     completed_stdout(shown(("5", "10", "10", "10", "10"), dict(enumerate(RUN_5[:4])))))
# Whatever follows a closing quote mark ends the value, a NUL too.
case("nul_after_closing_quote", b"5\n10\n10\n''\0\n30\n\n",
     completed_stdout(shown(("5", "10", "10", "10", "30"), dict(enumerate(RUN_5[:4])))))

# A writer that pauses inside a line: the line is still one record.
group("input_in_pieces", [
    Run("inside a value", None,
        completed_stdout(shown(("5", "10", "1234", "20", "30"), dict(enumerate(RUN_5[:2])))),
        pieces=[b"5\n10\n12", b"34\n20\n30\n\n"]),
    Run("inside the pause's line", None,
        {"posix": AT_PAUSE + b"pieces\n\r\n", "windows": AT_PAUSE + b"pieces\r\n\r\n"},
        env=SH, pieces=[ANSWERS_5 + b"echo pie", b"ces\n"]),
    # The Ctrl-Z rule sees the whole record.
    Run("before the line end of a Ctrl-Z", pieces=[b"5\r\n10\r\n\x1a", b"\r\n"],
        **ended_by_end_of_input(1, None)),
])

# --- values -----------------------------------------------------------------

case("radius_one_heights_one", answers("1", "1", "1", "1", "1", ""), completed_stdout(
    ["3.141593", "3.141593", "1.047198", "4.188790", "2.466150E-02", "1.193805E-02", "3.659956E-02"]))
# Zero and negative zero both show without a sign.
case("zero_values", answers("0", "1", "-1", "1", "-1", ""), completed_stdout(["0.000000E+00"] * 7))
case("negative_radius", answers("-5", "10", "10", "20", "30", ""), completed_stdout(RUN_5))
case("negative_heights", answers("1", "-1", "-1", "-1", "-1", ""), completed_stdout(
    ["3.141593", "-3.141593", "-1.047198", "-4.188790", "-2.466150E-02", "-1.193805E-02", "-3.659956E-02"]))
# Products kept in binary64 and rounded once, not rounded at every step.
case("single_rounding_cylinder", answers("3", "3", "3", "3", "3", ""),
     completed_stdout(shown(("3", "3", "3", "3", "3"), {1: "84.823010"})))
case("single_rounding_cone_and_weights", answers("1", "1", "9", "10", "20", ""),
     completed_stdout(shown(("1", "1", "9", "10", "20"),
                            {0: "3.141593", 1: "3.141593", 2: "9.424779", 4: "2.466150E-01", 5: "2.387611E-01"})))

# --- overflow: the line that would show the value is never written ----------

group("overflow_base_area", [
    Run(radius, answers(radius, "1", "1", "1", "1", ""), ended_stdout([], traps_at_result=1), overflow(), 1)
    for radius in ("1.0E20", "1.05E19")
])
group("overflow_total_volume", [
    Run("1.0E18", answers("1.0E18", "95", "95", "1", "1", ""),
        ended_stdout(shown(("1.0E18", "95", "95", "1", "1"), {1: "2.984513E+38", 2: "9.948377E+37"}),
                     traps_at_result=4),
        overflow(), 1),
    Run("1E19", answers("1E19", "1", "1", "1", "1", ""),
        ended_stdout(shown(("1E19", "1", "1", "1", "1"), {}), traps_at_result=4), overflow(), 1),
])
case("overflow_cylinder_volume", answers("1E19", "2", "1", "1", "1", ""),
     ended_stdout(shown(("1E19", "2", "1", "1", "1"), {}), traps_at_result=2), overflow(), 1)
case("overflow_cone_volume", answers("1E19", "1", "4", "1", "1", ""),
     ended_stdout(shown(("1E19", "1", "4", "1", "1"), {}), traps_at_result=3), overflow(), 1)
case("overflow_cylinder_weight", answers("1E19", "0.5", "0.5", "1000", "100", ""),
     ended_stdout(shown(("1E19", "0.5", "0.5", "1000", "100"), {}), traps_at_result=5), overflow(), 1)
case("overflow_cone_weight", answers("1E19", "0.5", "0.5", "1", "1000", ""),
     ended_stdout(shown(("1E19", "0.5", "0.5", "1", "1000"), {}), traps_at_result=6), overflow(), 1)
case("overflow_total_weight", answers("1E19", "0.5", "0.5", "100", "100", ""),
     ended_stdout(shown(("1E19", "0.5", "0.5", "100", "100"), {}), traps_at_result=7), overflow(), 1)

# --- read errors: every report a typed value can cause ----------------------

READ_ERRORS = [
    ("abc", "F6103", "invalid REAL"),
    ("1e39", "F6104", "REAL math overflow"),
    ("1e400", "F6102", "REAL indefinite ( uninitialized or previous error )"),
    ("'5'", "F6504", "invalid number in input"),
    ("(1,2)", "F6504", "invalid number in input"),
    ("0*5", "F6502", "positive integer expected in repeat field"),
    ("2*3*4", "F6503", "multiple repeat field"),
    ("a*5", "F6101", "invalid INTEGER"),
    ("99999999999*1", "F6100", "INTEGER overflow on input"),
    ("16#1#2*5", "F6302", "multiple radix specifiers"),
    ("1#2*5", "F6303", "illegal radix specifier"),
]
group("read_errors", [
    Run(text, answers(text, "10", "10", "20", "30", ""), ended_stdout([], fails_at_read=1),
        report(code, "READ(CON)", message), 1)
    for text, code, message in READ_ERRORS
] + [
    Run("at the lead height", answers("5", "10", "10", "20", "T", ""), ended_stdout(RUN_5[:5], fails_at_read=5),
        report("F6103", "READ(CON)", "invalid REAL"), 1),
])
