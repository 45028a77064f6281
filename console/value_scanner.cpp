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

void append(ListState& s, char c) {
    if (s.text_len < value_text_size) {
        s.value_text[s.text_len++] = c;
        return;
    }
    if (!s.long_text) {
        s.long_text = true;
        s.condensed = decimal::CondensedNumber{};
        s.long_count = RepeatCountReader{};
        for (char kept : s.value_text) {
            s.condensed.add(kept);
            s.long_count.add(kept);
        }
    }
    s.condensed.add(c);
    s.long_count.add(c);
}

void start_repeat(ListState& s) {
    if (s.repeat_left != 0) fail(runtime::ErrorNumber::multiple_repeat_field);
    std::int32_t count = 0;
    if (s.long_text) {
        if (s.long_count.error()) fail(*s.long_count.error());
        count = s.long_count.value();
    } else {
        count = read_integer(s.value_text, s.text_len);
    }
    if (count < 1) fail(runtime::ErrorNumber::repeat_count_not_positive);
    s.repeat_left = count - 1;
    s.text_len = 0;
    s.long_text = false;
}

// What after_quote_mark returns when the string goes on; every byte value,
// NUL included, can be a terminator.
constexpr int string_goes_on = -1;

// After the closing mark of a quoted value: a doubled mark stands for one
// mark; any other character ends the value and is its terminator as it
// stands, a tab or a record end included.
int after_quote_mark(ConsoleUnit& unit, ListState& s) {
    int c = next_char(unit);
    if (c == s.quote_mark) {
        if (s.text_len < element_size) s.value_text[s.text_len++] = s.quote_mark;
        return string_goes_on;
    }
    // A record end is left for the statement end or the next value to pass
    // over.
    if (is_record_end(c)) push_back(unit);
    return c;
}

// Takes the value's characters into value_text; returns its terminator.
char scan_text(ConsoleUnit& unit, ListState& s) {
    for (;;) {
        int c = next_char(unit);
        bool record_end = false;
        if (is_record_end(c)) {
            push_back(unit);
            end_record(unit);
            // A quoted value goes on with the first character of the next
            // record; the record end adds nothing to it.
            if (s.form == ValueForm::quoted) continue;
            c = ' ';
            record_end = true;
        }
        if (s.form == ValueForm::quoted) {
            if (c != s.quote_mark) {
                if (s.text_len < element_size) s.value_text[s.text_len++] = static_cast<char>(c);
                continue;
            }
            int terminator = after_quote_mark(unit, s);
            if (terminator == string_goes_on) continue;
            return static_cast<char>(terminator);
        }
        switch (c) {
        case ' ':
        case '\t':
            // Leading blanks and empty lines are passed over, except right
            // after "r*", where a blank ends a null value.
            if (s.text_len == 0 && s.repeat_left == 0) continue;
            if (s.form == ValueForm::parenthesised) continue;
            // Also true for "r*" at the end of its record: that record is
            // over, and the statement end must not take another one.
            if (record_end) s.record_end_consumed = true;
            return ' ';
        case '(':
            if (s.text_len != 0) break;
            s.form = ValueForm::parenthesised;
            continue;
        case ')':
            if (s.form != ValueForm::parenthesised) break;
            return ' ';
        case '\'':
        case '"':
            if (s.text_len != 0) break;
            s.form = ValueForm::quoted;
            s.quote_mark = static_cast<char>(c);
            s.separator = static_cast<char>(c);
            continue;
        case '*':
            start_repeat(s);
            continue;
        case ',':
            // One comma among the blanks after a value is part of its
            // separator, not a null value.
            if (s.text_len == 0 && s.separator == ' ' && s.repeat_left == 0) {
                s.separator = ',';
                continue;
            }
            if (s.form != ValueForm::parenthesised) return ',';
            s.comma_pos = s.text_len;
            break;
        case '/':
            return '/';
        default:
            break;
        }
        append(s, static_cast<char>(c));
    }
}

void convert(const ListState& s, float* element) {
    if (s.form != ValueForm::plain) fail(runtime::ErrorNumber::invalid_number);
    if (s.long_text) {
        char text[decimal::condensed_text_max];
        store_single(text, s.condensed.compose(text), element);
    } else {
        store_single(s.value_text, s.text_len, element);
    }
}

} // namespace

void scan_value(ConsoleUnit& unit, ListState& s, float* element) {
    if (s.repeat_left > 0) {
        --s.repeat_left;
        if (s.text_len > 0) convert(s, element);
        return;
    }
    s.text_len = 0;
    s.long_text = false;
    s.form = ValueForm::plain;
    s.comma_pos = -1;
    s.record_end_consumed = false;
    s.separator = scan_text(unit, s);
    if (s.text_len > 0) convert(s, element);
}

} // namespace quorlap::console
