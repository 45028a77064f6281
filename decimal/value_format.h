// Text of a binary32 value as list-directed output shows it.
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

DecimalDigits decimal_digits(float value);

// Writes 8 to 15 characters (no NUL) to out and returns their count.
int format_single(float value, char* out);

} // namespace quorlap::decimal
