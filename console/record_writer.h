// Composes list-directed output records in a console unit's buffer and
// writes them: item placement, record breaks and the line ends owed.
#pragma once

#include "console/console_unit.h"

namespace quorlap::console {

class RecordWriter {
public:
    explicit RecordWriter(ConsoleUnit& unit) : unit_(unit) { start_record(); }

    void place_characters(const char* text, int length);
    void place_single(float value);

    // Ends the record (an empty one gets its carriage-control blank) and
    // writes it.
    void end_record();

private:
    static constexpr int record_columns = 79;
    // A value's field; one column wider right after another value, for the
    // blank between them.
    static constexpr int value_field = 15;
    static constexpr int following_value_field = value_field + 1;

    void start_record();
    void put(const char* text, int length);
    // A text as long as the space left or longer: as much as fits in each
    // record, the rest in the next.
    void place_across_records(const char* text, int length);

    ConsoleUnit& unit_;
    int pending_blanks_ = 1;
    int space_left_ = record_columns;
    int record_length_ = 0;
    bool separator_ = false;
};

// Writes a finished record: the line-control bytes its first character
// asks for, then the rest in one write; raises 6421 or 6422 on failure.
void output_record(ConsoleUnit& unit, int length);

} // namespace quorlap::console
