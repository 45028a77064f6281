#include "console/value_scanner.h"

#include "console/input_characters.h"
#include "console/record_reader.h"
#include "console/store_single.h"
#include "runtime/run_time_error.h"

namespace quorlap::console {
namespace {

// A quoted value keeps at most as many characters as the element has bytes.
constexpr int element_size = sizeof(float);

[[noreturn]] void fail(runtime::ErrorNumber number) {
    runtime::raise_error(number, runtime::StatementKind::READ);
}

bool is_record_end(int c) {
    return c == carriage_return || c == line_feed;
}

// What after_quote_mark returns when the string goes on; every byte value,
// NUL included, can be a terminator.
constexpr int string_goes_on = -1;

} // namespace

void ListState::start() {
    separator_ = ',';
    repeat_left_ = 0;
    begin_value();
}

void ListState::begin_value() {
    text_len_ = 0;
    long_text_ = false;
    form_ = ValueForm::plain;
    record_end_consumed_ = false;
}

void ListState::append(char c) {
    if (text_len_ < value_text_size) {
        value_text_[text_len_++] = c;
        return;
    }
    if (!long_text_) {
        long_text_ = true;
        condensed_ = decimal::CondensedNumber{};
        long_count_ = RepeatCountReader{};
        for (char kept : value_text_) {
            condensed_.add(kept);
            long_count_.add(kept);
        }
    }
    condensed_.add(c);
    long_count_.add(c);
}

void ListState::start_repeat() {
    if (repeat_left_ != 0) fail(runtime::ErrorNumber::multiple_repeat_field);
    std::int32_t count = 0;
    if (long_text_) {
        if (long_count_.error()) fail(*long_count_.error());
        count = long_count_.value();
    } else {
        count = read_integer(value_text_, text_len_);
    }
    if (count < 1) fail(runtime::ErrorNumber::repeat_count_not_positive);
    repeat_left_ = count - 1;
    text_len_ = 0;
    long_text_ = false;
}

// After the closing mark of a quoted value: a doubled mark stands for one
// mark; any other character ends the value and is its terminator as it
// stands, a tab or a record end included.
int ListState::after_quote_mark(ConsoleUnit& unit) {
    int c = next_char(unit);
    if (c == quote_mark_) {
        if (text_len_ < element_size) value_text_[text_len_++] = quote_mark_;
        return string_goes_on;
    }
    // A record end is left for the statement end or the next value to pass
    // over.
    if (is_record_end(c)) push_back(unit);
    return c;
}

// Takes the value's characters into value_text; returns its terminator.
char ListState::scan_text(ConsoleUnit& unit) {
    for (;;) {
        int c = next_char(unit);
        bool record_end = false;
        if (is_record_end(c)) {
            push_back(unit);
            end_record(unit);
            // A quoted value goes on with the first character of the next
            // record; the record end adds nothing to it.
            if (form_ == ValueForm::quoted) continue;
            c = ' ';
            record_end = true;
        }
        if (form_ == ValueForm::quoted) {
            if (c != quote_mark_) {
                if (text_len_ < element_size) value_text_[text_len_++] = static_cast<char>(c);
                continue;
            }
            int terminator = after_quote_mark(unit);
            if (terminator == string_goes_on) continue;
            return static_cast<char>(terminator);
        }
        switch (c) {
        case ' ':
        case '\t':
            // Leading blanks and empty lines are passed over, except right
            // after "r*", where a blank ends a null value.
            if (text_len_ == 0 && repeat_left_ == 0) continue;
            if (form_ == ValueForm::parenthesised) continue;
            // Also true for "r*" at the end of its record: that record is
            // over, and the statement end must not take another one.
            if (record_end) record_end_consumed_ = true;
            return ' ';
        case '(':
            if (text_len_ != 0) break;
            form_ = ValueForm::parenthesised;
            continue;
        case ')':
            if (form_ != ValueForm::parenthesised) break;
            return ' ';
        case '\'':
        case '"':
            if (text_len_ != 0) break;
            form_ = ValueForm::quoted;
            quote_mark_ = static_cast<char>(c);
            separator_ = static_cast<char>(c);
            continue;
        case '*':
            start_repeat();
            continue;
        case ',':
            // One comma among the blanks after a value is part of its
            // separator, not a null value.
            if (text_len_ == 0 && separator_ == ' ' && repeat_left_ == 0) {
                separator_ = ',';
                continue;
            }
            if (form_ != ValueForm::parenthesised) return ',';
            break;
        case '/':
            return '/';
        default:
            break;
        }
        append(static_cast<char>(c));
    }
}

void ListState::convert(float* element) const {
    if (form_ != ValueForm::plain) fail(runtime::ErrorNumber::invalid_number);
    if (long_text_) {
        char text[decimal::condensed_text_max];
        store_single(text, condensed_.compose(text), element);
    } else {
        store_single(value_text_, text_len_, element);
    }
}

void ListState::read_element(ConsoleUnit& unit, float* element) {
    // After a slash the remaining items keep their contents.
    if (separator_ == '/' && repeat_left_ == 0) return;
    if (repeat_left_ > 0) {
        --repeat_left_;
        if (text_len_ > 0) convert(element);
        return;
    }
    begin_value();
    separator_ = scan_text(unit);
    if (text_len_ > 0) convert(element);
}

} // namespace quorlap::console
