// Public: the text of a binary32 value as list-directed output shows it, and
// its exact decimal digits.
#pragma once

#include <cstdint>

namespace quorlap::decimal {

// The decimal digits of a binary32 value: value = 0.d1d2d3... x 10^exponent.
struct DecimalDigits {
    char sign;       // '-' for a negative value, ' ' otherwise (also for -0)
    int exponent;    // n with 10^(n-1) <= |value| < 10^n; 0 for zero, 1 for inf/NaN
    char digits[17]; // d1..d17 without trailing zeros, or the inf/NaN marker
    int length;      // number of characters used in digits
    bool valid;      // false for infinity and NaN
};

// Widest text format_single produces: "-" + 7 integer digits + "." + 6.
inline constexpr int format_single_max = 15;

// The first 17 significant digits of the exact value, rounded half up at the
// 18th. Integer arithmetic only: raises no floating-point exception.
DecimalDigits decimal_digits(float value);

// The value's text: its digits rounded half up to seven significant ones, in
// fixed form ("78.539820") when that rounding lies in [1, 10^7) and in
// exponent form ("1.000000E-05") otherwise, zero included; infinities and
// NaNs as their marker ("1#INF", "1#IND", "1#QNAN", "1#SNAN") padded with
// periods to 13 characters. Writes 8 to 15 characters (no NUL) to out and
// returns their count. Raises no floating-point exception.
int format_single(float value, char* out);

} // namespace quorlap::decimal
