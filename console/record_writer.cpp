#include "console/record_writer.h"

#include "console/line_control.h"
#include "decimal/value_format.h"
#include "platform/platform.h"
#include "runtime/run_time_error.h"

#include <cassert>
#include <cstring>

namespace quorlap::console {

void RecordWriter::start_record() {
    pending_blanks_ = 1;
    space_left_ = record_columns;
    record_length_ = 0;
    unit_.pos = 0;
}

void RecordWriter::put(const char* text, int length) {
    // Counts held apart from the record's bytes, which the compiler could
    // otherwise take for them.
    const int blanks = pending_blanks_;
    char* at = unit_.record + unit_.pos;
    std::memset(at, ' ', static_cast<std::size_t>(blanks));
    std::memcpy(at + blanks, text, static_cast<std::size_t>(length));
    unit_.pos += blanks + length;
    record_length_ += blanks + length;
    pending_blanks_ = 0;
}

void RecordWriter::place_characters(const char* text, int length) {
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

void RecordWriter::place_across_records(const char* text, int length) {
    while (length >= space_left_) {
        put(text, space_left_);
        text += space_left_;
        length -= space_left_;
        end_record();
        start_record();
    }
    if (length > 0) {
        put(text, length);
        space_left_ -= length;
    }
}

void RecordWriter::place_single(float value) {
    // The widening takes a floating-point trap still pending from the
    // value's computation, before anything of the statement is written.
    volatile double widened = value;
    (void)widened;

    char text[decimal::format_single_max];
    int length = decimal::format_single(value, text);
    int width = value_field;
    if (separator_) {
        width = following_value_field;
    } else {
        separator_ = true;
    }
    pending_blanks_ += width - length;
    if (width >= space_left_) {
        int blanks = pending_blanks_;
        end_record();
        start_record();
        // The field's blanks lead the new record, the first of them its
        // carriage control. A field without any keeps the record's own
        // blank, or its first character (a sign) would be taken as control.
        if (blanks > 0) pending_blanks_ = blanks;
        if (width >= record_columns)
            runtime::raise_error(runtime::ErrorNumber::field_wider_than_record,
                                 runtime::current_statement_kind);
    }
    put(text, length);
    space_left_ -= width;
}

void RecordWriter::end_record() {
    if (record_length_ == 0) {
        unit_.record[0] = ' ';
        record_length_ = 1;
    }
    output_record(unit_, record_length_);
    unit_.line_open = true;
    record_length_ = 0;
    unit_.pos = 0;
}

void output_record(ConsoleUnit& unit, int length) {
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
    if (result.outcome == platform::WriteOutcome::device_full) {
        runtime::raise_error(runtime::ErrorNumber::device_full, runtime::StatementKind::WRITE);
    }
    if (result.outcome == platform::WriteOutcome::access_denied) {
        runtime::raise_error(runtime::ErrorNumber::write_refused, runtime::StatementKind::WRITE);
    }
}

} // namespace quorlap::console
