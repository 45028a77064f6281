// A bounded summary of a plain value's text, for values too long to keep
// whole. What such a text reads as depends only on its sign, its first
// kept_digits + 1 significant digits (the last one rounding), where the
// decimal point stands relative to them, its exponent (which the conversion
// caps at exponent_cap anyway) and whether anything
// follows the number; the summary keeps exactly that and can write it back
// as a short text that converts to the same result or the same error.
#pragma once

#include "decimal/decimal_reader.h"
#include "decimal/number_scan.h"

#include <cstdint>

namespace quorlap::decimal {

// Room for the longest text compose writes.
inline constexpr int condensed_text_max = 48;

class CondensedNumber {
public:
    void add(char c);

    // Writes the short equivalent text to out (condensed_text_max bytes) and
    // returns its length.
    int compose(char* out) const;

private:
    // The number's grammar, taken as far as the text follows it.
    enum class State : std::uint8_t {
        start,
        sign,
        integer,
        lone_point, // a period with no digit before it
        fraction,
        exponent_mark,
        exponent_sign,
        exponent,
        stopped, // a character that cannot continue the number
    };

    static constexpr int kept_max = kept_digits + 1;
    // Far beyond any power of ten that can still give a finite, non-zero
    // result; a count past it changes nothing.
    static constexpr std::int32_t count_limit = 1000000000;

    void add_digit(char c, bool in_fraction);
    bool accepted() const;

    State state_ = State::start;
    bool negative_ = false;
    bool has_digits_ = false;
    char kept_[kept_max] = {};
    int kept_count_ = 0;
    bool sticky_ = false; // a non-zero digit after the kept ones
    // The mantissa is 0.d1d2d3... times ten to this power.
    std::int32_t point_ = 0;
    bool exponent_negative_ = false;
    ExponentDigits exponent_; // capped as the conversion caps it
};

} // namespace quorlap::decimal
