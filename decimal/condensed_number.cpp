#include "decimal/condensed_number.h"

#include "decimal/number_characters.h"

namespace quorlap::decimal {
namespace {

char* put_integer(char* out, std::int64_t value) {
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

} // namespace

void CondensedNumber::add_digit(char c, bool in_fraction) {
    has_digits_ = true;
    if (kept_count_ == 0 && c == '0') {
        // Leading zeros: only those after the point move it.
        if (in_fraction && point_ > -count_limit) --point_;
        return;
    }
    if (kept_count_ < kept_max) {
        kept_[kept_count_++] = c;
    } else if (c != '0') {
        sticky_ = true;
    }
    if (!in_fraction && point_ < count_limit) ++point_;
}

void CondensedNumber::add(char c) {
    switch (state_) {
    case State::start:
        if (is_sign(c)) {
            negative_ = c == '-';
            state_ = State::sign;
            return;
        }
        [[fallthrough]];
    case State::sign:
        if (is_digit(c)) {
            add_digit(c, false);
            state_ = State::integer;
        } else {
            state_ = c == '.' ? State::lone_point : State::stopped;
        }
        return;
    case State::integer:
    case State::fraction:
        if (is_digit(c)) {
            add_digit(c, state_ == State::fraction);
        } else if (c == '.' && state_ == State::integer) {
            state_ = State::fraction;
        } else if (is_exponent_letter(c)) {
            state_ = State::exponent_mark;
        } else if (is_sign(c)) {
            exponent_negative_ = c == '-';
            state_ = State::exponent_sign;
        } else {
            state_ = State::stopped;
        }
        return;
    case State::lone_point:
        if (is_digit(c)) {
            add_digit(c, true);
            state_ = State::fraction;
        } else {
            state_ = State::stopped;
        }
        return;
    case State::exponent_mark:
        if (is_sign(c)) {
            exponent_negative_ = c == '-';
            state_ = State::exponent_sign;
            return;
        }
        [[fallthrough]];
    case State::exponent_sign:
    case State::exponent:
        if (is_digit(c)) {
            exponent_.add(c);
            state_ = State::exponent;
        } else {
            state_ = State::stopped;
        }
        return;
    case State::stopped:
        return;
    }
}

bool CondensedNumber::accepted() const {
    return state_ == State::integer || state_ == State::fraction || state_ == State::exponent;
}

int CondensedNumber::compose(char* out) const {
    if (state_ == State::start) return 0; // nothing added
    char* next = out;
    if (has_digits_) {
        if (negative_) *next++ = '-';
        // Stays 0 when the exponent's digits never came.
        std::int64_t exponent = exponent_negative_ ? -exponent_.capped() : exponent_.capped();
        if (kept_count_ == 0) {
            *next++ = '0';
            if (exponent != 0) {
                *next++ = 'e';
                next = put_integer(next, exponent);
            }
        } else {
            for (int i = 0; i < kept_count_; ++i) *next++ = kept_[i];
            int written = kept_count_;
            if (sticky_) {
                *next++ = '1';
                ++written;
            }
            // The digits as an integer times ten to this power.
            *next++ = 'e';
            next = put_integer(next, std::int64_t{point_} + exponent - written);
        }
    }
    // Anything left over after the number makes the text invalid; a letter
    // that cannot continue any number keeps it so.
    if (!accepted()) *next++ = 'x';
    return static_cast<int>(next - out);
}

} // namespace quorlap::decimal
