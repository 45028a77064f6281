"""Holds the transcript oracle to value texts and results known in advance
(the formatting table, the reference runs), so that a case built on the
oracle cannot inherit a mistake of its own."""

import sys

import oracle
from oracle import format_single, shown_texts, single_from_bits, typed

FORMATTED = [
    (0.0, "0.000000E+00"),
    (-0.0, "0.000000E+00"),
    (1.0, "1.000000"),
    (2.5, "2.500000"),
    (-3.5, "-3.500000"),
    (typed("78.53982"), "78.539820"),
    (typed("123.456"), "123.456000"),
    (typed("12345.678"), "12345.680000"),
    (1234567.0, "1234567.000000"),
    (9999999.0, "9999999.000000"),
    (-9999999.0, "-9999999.000000"),
    (1.0e7, "1.000000E+07"),
    (single_from_bits(0x3F7FFFFF), "9.999999E-01"),
    (0.5, "5.000000E-01"),
    (-0.5, "-5.000000E-01"),
    (typed("0.1"), "1.000000E-01"),
    (typed("1.0E-5"), "1.000000E-05"),
    (1.0078125, "1.007813"),
    (single_from_bits(0x7F7FFFFF), "3.402823E+38"),
    (typed("1.0E38"), "1.000000E+38"),
    (typed("1.0E-40"), "9.999946E-41"),
    (single_from_bits(1), "1.401298E-45"),
]

# Runs: typed values, then the shown texts (None where none is known).
RUNS = [
    (
        ("5", "10", "10", "20", "30"),
        ["78.539820", "785.398200", "261.799400", "1047.198000", "12.330750", "8.953540", "21.284290"],
    ),
    (
        ("1", "1", "1", "1", "1"),
        ["3.141593", "3.141593", "1.047198", "4.188790", "2.466150E-02", "1.193805E-02", "3.659956E-02"],
    ),
    (("3", "3", "1", "1", "1"), [None, "84.823010", None, None, None, None, None]),
    (("1", "1", "9", "10", "20"), [None, None, "9.424779", None, "2.466150E-01", "2.387611E-01", None]),
    (("1.0E18", "95", "95", "1", "1"), [None, "2.984513E+38", "9.948377E+37"]),  # then overflow
    (("1.0E20", "1", "1", "1", "1"), []),
    (("1.05E19", "1", "1", "1", "1"), []),
    (("1E19", "1", "1", "1", "1"), [None, None, None]),
]

# Stored results, as known.
STORED = [
    (
        ("5", "10", "10", "20", "30"),
        [78.5398178100586, 785.398193359375, 261.7994079589844, 1047.1976318359375,
         12.3307523727417, 8.953539848327637, 21.284292221069336],
    ),
    (("3", "3", "1", "1", "1"), [None, 84.82300567626953]),
    (("1", "1", "1", "1", "1"), [3.1415927410125732, 3.1415927410125732, None, None, 0.024661503732204437]),
]


def main():
    failures = []
    for value, text in FORMATTED:
        if format_single(value) != text:
            failures.append(f"format_single({value!r}) = {format_single(value)!r}, known {text!r}")
    for typed_values, known in RUNS:
        got = shown_texts(*typed_values)
        if len(got) != len(known):
            failures.append(f"{typed_values}: {len(got)} values before overflow, known {len(known)}")
        for index, (mine, theirs) in enumerate(zip(got, known)):
            if theirs is not None and mine != theirs:
                failures.append(f"{typed_values} value {index + 1}: {mine!r}, known {theirs!r}")
    for typed_values, known in STORED:
        got = oracle.results(*(typed(t) for t in typed_values))
        for index, (mine, theirs) in enumerate(zip(got, known)):
            if theirs is not None and abs(mine - theirs) > abs(theirs) * 1e-14:
                failures.append(f"{typed_values} stored {index + 1}: {mine!r}, known {theirs!r}")
    for line in failures:
        print(line)
    print(f"{len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
