"""The calculator's dialogue as bytes: the records it writes, how they are
joined, and the error reports. Shared by the transcript cases and the
terminal tests."""

import difflib

CRLF = b"\r\n"

TITLE_RULE = "*" * 56
RULE = "*" * 57
PAUSE_PROMPT = "Pause - Please enter a blank line (to continue) or a DOS command."

# A read statement, a result line (label, unit) and the pause, among the
# records.
READ = object()
PAUSE = object()


class Result:
    def __init__(self, label, unit):
        self.label = label
        self.unit = unit


STEPS = [
    "Credits:",
    "Programmed by Varnuskelby (Thanks)",
    "",
    "Volume and weight calculation of a cylinder and cone with shared radius",
    TITLE_RULE,
    "Enter the shared radius of cylinder and cone.(cm)",
    READ,
    Result("Base area=", " cm2"),
    RULE,
    "Enter the height of the cylinder. (cm)",
    READ,
    Result("Volume of the cylinder=", " cm3"),
    RULE,
    "Enter the height of the cone. (cm)",
    READ,
    Result("Volume of the cone=", " cm3"),
    RULE,
    Result("Total Volume=", " cm3"),
    RULE,
    "For cylinder which is made of steel:",
    "Enter a new height (same radius) (cm)",
    READ,
    Result("Weight of the cylinder=", " kg"),
    RULE,
    "For cone which is made of lead:",
    "Enter a new height (same radius) (cm)",
    READ,
    Result("Weight of the cone=", " kg"),
    RULE,
    Result("Total weight=", " kg"),
    PAUSE,
]


def result_line(label, text, unit):
    """One result record: the value right-justified in its 15-column field."""
    return label + text.rjust(15) + unit


def records(shown, fails_at_read=None, traps_at_result=None):
    """The records written before the run reaches its end.

    shown: the value texts of the result lines written, in order.
    fails_at_read: 1..5, the read statement (or 6: the pause's line) that
    ends the run; traps_at_result: 1..7, the result whose line is never
    written. With neither, the run reaches the pause. The number of texts
    must match the point where the run ends.
    """
    lines = []
    reads = 0
    results = 0
    for step in STEPS:
        if step is READ:
            reads += 1
            if reads == fails_at_read:
                break
        elif step is PAUSE:
            break
        elif isinstance(step, Result):
            results += 1
            if results == traps_at_result:
                break
            lines.append(result_line(step.label, shown[results - 1], step.unit))
        else:
            lines.append(step)
    written = results - 1 if traps_at_result == results else results
    if written != len(shown):
        raise ValueError(f"{len(shown)} texts for a run that shows {written} results")
    return lines


def joined(lines):
    """Records as bytes: each record's CR LF comes before the next one."""
    return CRLF.join(line.encode("ascii") for line in lines)


def completed_stdout(shown):
    """Standard output of a run that reaches the pause: the records, the
    pause's CR LF and prompt, and shutdown's CR LF."""
    return joined(records(shown)) + CRLF + PAUSE_PROMPT.encode() + CRLF + CRLF


def ended_stdout(shown, fails_at_read=None, traps_at_result=None):
    """Standard output of a run ended by a report before the pause: the
    records, then shutdown's CR LF for the last one."""
    return joined(records(shown, fails_at_read, traps_at_result)) + CRLF


def report(code, kind, message):
    """A run-time error report, e.g. report("F6501", "READ(CON)", "end of file encountered")."""
    return CRLF + f"run-time error {code}: {kind}".encode() + CRLF + b"- " + message.encode() + CRLF


def end_of_file(kind="READ(CON)"):
    return report("F6501", kind, "end of file encountered")


def overflow():
    return report("M6104", "MATH", "floating-point error: overflow")


def byte_diff(expected, actual):
    """A unified diff of two transcripts, cut after each LF, every line
    shown as the repr of its bytes."""

    def lines(data):
        pieces = data.split(b"\n")
        return [repr(p + b"\n") for p in pieces[:-1]] + ([repr(pieces[-1])] if pieces[-1] else [])

    return list(difflib.unified_diff(lines(expected), lines(actual), "expected", "actual", lineterm="", n=2))
