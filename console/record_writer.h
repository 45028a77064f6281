// Composes list-directed output records in a console unit's buffer and
// writes them: item placement, record breaks and the line ends owed.
#pragma once

#include "console/console_unit.h"
#include "console/line_control.h"
#include "platform/platform.h"

#include <cassert>
#include <cstring>

namespace quorlap::console {

// Writes a finished record: the line-control bytes its first character
// asks for, then the rest in one write; raises 6421 or 6422 on failure.
inline void output_record(ConsoleUnit& unit, int length);

class RecordWriter {
public:
    explicit RecordWriter(ConsoleUnit& unit) : unit_(unit) { start_record(); }

    void place_characters(const char* text, int length) {
        // Only the record's own leading blank survives before a text.
        pending_blanks_ = pending_blanks_ == 1 ? 1 : 0;
        if (length >= space_left_) {
            place_across_records(text, length);
        } else if (length > 0) {
            put(text, length);
            space_left_ -= length;
        }
        separator_ = false;
    }

    void place_single(float value);

    // Ends the record (an empty one gets its carriage-control blank) and
    // writes it.
    void end_record() {
        int length = unit_.pos;
        if (length == 0) {
            unit_.record[0] = ' ';
            length = 1;
        }
        output_record(unit_, length);
        unit_.line_open = true;
        unit_.pos = 0;
    }

private:
    static constexpr int record_columns = 79;
    // A value's field; one column wider right after another value, for the
    // blank between them.
    static constexpr int value_field = 15;
    static constexpr int following_value_field = value_field + 1;

    void start_record() {
        pending_blanks_ = 1;
        space_left_ = record_columns;
        unit_.pos = 0;
    }

    void put(const char* text, int length) {
        // Counts held apart from the record's bytes, which the compiler
        // could otherwise take for them.
        const int blanks = pending_blanks_;
        char* at = unit_.record + unit_.pos;
        // Before a text only the record's own blank can be pending.
        if (blanks == 1) {
            *at = ' ';
        } else {
            std::memset(at, ' ', static_cast<std::size_t>(blanks));
        }
        std::memcpy(at + blanks, text, static_cast<std::size_t>(length));
        unit_.pos += blanks + length;
        pending_blanks_ = 0;
    }

    // A text as long as the space left or longer: as much as fits in each
    // record, the rest in the next.
    void place_across_records(const char* text, int length);

    ConsoleUnit& unit_;
    int pending_blanks_ = 1;
    int space_left_ = record_columns;
    bool separator_ = false;
};

// Raises 6421 or 6422 for a record's write that failed.
void record_write_failed(platform::WriteOutcome outcome);

inline void output_record(ConsoleUnit& unit, int length) {
    assert(unit.direction() == Direction::output);
    char control = unit.record[0];
    if (unit.line_open) {
        write_control_prefix(unit, control);
    } else if (control == '1' || control == '+') {
        write_control_prefix(unit, control);
    } else if (control == '0') {
        write_control_prefix(unit, ' ');
    }
    if (length <= 1) return;
    platform::WriteResult result =
        platform::write_bytes(unit.handle(), unit.record + 1, static_cast<std::size_t>(length - 1));
    if (result.outcome != platform::WriteOutcome::written) record_write_failed(result.outcome);
}

} // namespace quorlap::console
