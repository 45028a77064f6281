// Conversion of a list-directed value's text to binary64 and binary32.
#pragma once

#include <cstdint>

namespace quorlap::decimal {

struct DecimalReading {
    double value;   // nearest binary64, +-inf on overflow, +-0/subnormal on underflow
    int taken;      // characters that form the number, leading blanks included
    bool no_digits; // no mantissa digit at all (value 0)
    bool overflow;  // effective power of ten above 5200, or beyond binary64
    bool underflow; // below -5200, or below the normal binary64 range
};

// Never raises a floating-point exception: safe with traps armed.
DecimalReading read_decimal(const char* text, int length);

enum class SingleOutcome : std::uint8_t {
    stored,       // value holds the narrowed result
    overflow,     // error 6102
    invalid,      // error 6103: the number does not take up the whole text
    out_of_range, // error 6104: outside +-(largest binary32 + 2^75)
};

struct SingleConversion {
    SingleOutcome outcome;
    float value; // meaningful only when outcome is stored
};

// read_decimal, the checks in their order, and the narrowing (nearest, ties
// to even, sign of zero kept). Never raises a floating-point exception.
SingleConversion convert_single(const char* text, int length);

} // namespace quorlap::decimal
