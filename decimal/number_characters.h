// Public: the characters of a number's text, shared by the conversion and by
// the summary kept for values too long to hold whole.
#pragma once

namespace quorlap::decimal {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_sign(char c) {
    return c == '+' || c == '-';
}

// No other letter begins an exponent.
constexpr bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

} // namespace quorlap::decimal
