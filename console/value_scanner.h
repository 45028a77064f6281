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

// The list-directed state of one read statement, and the value last scanned
// (kept so that a repeat count can convert it again). Constant-initialised,
// as the Windows program has no start-up code to run constructors.
class ListState {
public:
    // The statement's start: the separator ",", no repeat, and no value yet.
    void start();

    // One value for one single-precision element, taken from unit's
    // records: stores it, or leaves the element unchanged for a null value
    // or once a slash has ended the input; errors are raised as READ errors.
    void read_element(ConsoleUnit& unit, float* element);

    // The last value was ended by its record's end, which is already
    // consumed: the statement end then discards nothing more.
    bool record_end_consumed() const { return record_end_consumed_; }

private:
    // Empties the value, before each one scanned and at the statement's
    // start.
    void begin_value();
    void append(char c);
    void start_repeat();
    int after_quote_mark(ConsoleUnit& unit);
    char scan_text(ConsoleUnit& unit);
    void convert(float* element) const;

    // What ended the previous value: a blank (also for a tab, a record end
    // or a closing parenthesis), a comma, a slash, or the character after a
    // closing quote mark; the opening mark while a quoted value is read.
    char separator_ = ',';
    std::int32_t repeat_left_ = 0;
    bool record_end_consumed_ = false;

    char value_text_[value_text_size] = {};
    int text_len_ = 0;
    ValueForm form_ = ValueForm::plain;
    char quote_mark_ = 0;

    // A plain value longer than value_text is read through these, fed
    // from its first character on; value_text then holds only its start.
    bool long_text_ = false;
    decimal::CondensedNumber condensed_;
    RepeatCountReader long_count_;
};

} // namespace quorlap::console
