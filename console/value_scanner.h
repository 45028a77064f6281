// The value half of read statements: takes the next list-directed value
// from the console unit's records for one element and stores it.
#pragma once

#include "console/console_unit.h"
#include "console/repeat_count.h"
#include "decimal/condensed_number.h"

#include <cstdint>

namespace quorlap::console {

inline constexpr int value_text_size = 260;

enum class ValueForm : std::uint8_t { plain, parenthesised, quoted };

// The list-directed state of a read statement, and the value last scanned
// (kept so that a repeat count can convert it again).
struct ListState {
    // What ended the previous value: a blank (also for a tab, a record end
    // or a closing parenthesis), a comma, a slash, or the character after a
    // closing quote mark; the opening mark while a quoted value is read.
    char separator = ',';
    std::int32_t repeat_left = 0;
    // The last value was ended by its record's end, which is already
    // consumed: the statement end then discards nothing more.
    bool record_end_consumed = false;

    char value_text[value_text_size] = {};
    int text_len = 0;
    ValueForm form = ValueForm::plain;
    char quote_mark = 0;
    int comma_pos = -1;

    // A plain value longer than value_text is read through these, fed
    // from its first character on; value_text then holds only its start.
    bool long_text = false;
    decimal::CondensedNumber condensed;
    RepeatCountReader long_count;
};

// One value for one single-precision element, taken from unit's records
// with the statement's list state: stores it, or leaves the element
// unchanged for a null value; errors are raised as READ errors.
void scan_value(ConsoleUnit& unit, ListState& list, float* element);

} // namespace quorlap::console
