// Public: conversion of a list-directed value's text to binary64 and binary32.
#pragma once

#include "decimal/number_scan.h"

#include <cstdint>

namespace quorlap::decimal {

// Of a number's significant digits the first kept_digits count; the next one
// rounds them half up, and any further ones only move the point.
inline constexpr int kept_digits = 24;

struct DecimalReading {
    double value;               // nearest binary64; +-inf or +-0/subnormal as the flags say
    int taken;                  // characters that form the number, leading blanks included
    bool no_digits;             // no mantissa digit at all (value 0)
    bool beyond_binary64;       // beyond the largest binary64, or an exponent of exponent_cap
    bool below_binary64_normal; // below the normal binary64 range, or an exponent of -exponent_cap
};

// Never raises a floating-point exception: safe with traps armed.
DecimalReading read_decimal(const char* text, int length);

enum class SingleOutcome : std::uint8_t {
    stored,          // value holds the narrowed result
    beyond_binary64, // error 6102: the binary64 reading is infinite
    text_left_over,  // error 6103: the number does not take up the whole text
    beyond_binary32, // error 6104: outside +-(largest binary32 + 2^75)
};

struct SingleConversion {
    SingleOutcome outcome;
    float value; // meaningful only when outcome is stored
};

// read_decimal, the checks in the order of the outcomes above, and the
// narrowing (nearest, ties to even, sign of zero kept). Never raises a
// floating-point exception.
SingleConversion convert_single(const char* text, int length);

} // namespace quorlap::decimal
