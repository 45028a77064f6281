"""A model of the calculator's arithmetic and of its shown value texts,
written apart from the C++ code, for the transcripts whose values are not
known in advance. Python floats are binary64, so the products below are
formed exactly as the calculator forms them; struct's "f" packing is the
one rounding to binary32."""

import math
import struct
from fractions import Fraction


def single_from_bits(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


STEEL_DENSITY = single_from_bits(0x40FB3333)
LEAD_DENSITY = single_from_bits(0x41366666)
PI = single_from_bits(0x40490FDB)
ONE_THIRD = single_from_bits(0x3EAAAAAB)
GRAMS_TO_KILOGRAMS = single_from_bits(0x3A83126F)


class Overflow(Exception):
    """The rounded result does not fit binary32 (the program traps)."""


def to_single(x):
    """Nearest binary32, ties to even."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        raise Overflow from None


def typed(text):
    """The binary32 value stored for a plainly written decimal number."""
    return to_single(float(text))


def results(radius, cylinder_height, cone_height, steel_height, lead_height):
    """The seven shown values of a run, in dialogue order. Stops before the
    first one that overflows: fewer than seven means the run traps there."""
    r = radius
    steps = [
        lambda: r * r * PI,
        lambda: r * r * PI * cylinder_height,
        lambda: r * r * PI * cone_height * ONE_THIRD,
        lambda: shown[2] + shown[1],
        lambda: r * r * PI * steel_height * STEEL_DENSITY * GRAMS_TO_KILOGRAMS,
        lambda: r * r * LEAD_DENSITY * PI * lead_height * ONE_THIRD * GRAMS_TO_KILOGRAMS,
        lambda: shown[4] + shown[5],
    ]
    shown = []
    for step in steps:
        try:
            shown.append(to_single(step()))
        except Overflow:
            break
    return shown


def _significant_digits(value, count):
    """(n, digits): value = 0.d1d2... x 10**n, the first `count` digits cut."""
    n = math.floor(math.log10(value)) + 1
    # log10 may be off by one at the edges; settle n exactly.
    while value >= Fraction(10) ** n:
        n += 1
    while value < Fraction(10) ** (n - 1):
        n -= 1
    return n, math.floor(value * Fraction(10) ** (count - n))


def _round_cut(n, digits, keep):
    """Half up from a digit string of len(digits) > keep digits to `keep`."""
    drop = len(digits) - keep
    if drop <= 0:
        return n, digits
    head = int(digits[:keep])
    if int(digits[keep]) >= 5:
        head += 1
    if head == 10**keep:
        return n + 1, "1"
    return n, str(head)


def format_single(x):
    """The text a binary32 value is shown as (finite values only)."""
    if x == 0:
        return "0.000000E+00"
    if math.isinf(x) or math.isnan(x):
        raise ValueError("the calculator never shows these")
    n, eighteen = _significant_digits(Fraction(abs(x)), 18)
    n, digits = _round_cut(n, str(eighteen), 17)
    digits = digits.rstrip("0")
    n, digits = _round_cut(n, digits, 7)
    sign = "-" if x < 0 else ""
    if 0 < n < 8:
        positions = digits.ljust(n + 6, "0")
        return f"{sign}{positions[:n]}.{positions[n:]}"
    positions = digits.ljust(7, "0")
    exponent = n - 1
    return f"{sign}{positions[0]}.{positions[1:]}E{'-' if exponent < 0 else '+'}{abs(exponent):02d}"


def shown_texts(radius, cylinder_height, cone_height, steel_height, lead_height):
    """Shown value texts of a run typed as these five decimal texts."""
    values = [typed(t) for t in (radius, cylinder_height, cone_height, steel_height, lead_height)]
    return [format_single(v) for v in results(*values)]
