#include "console/record_writer.h"

#include "decimal/value_format.h"
#include "runtime/run_time_error.h"

namespace quorlap::console {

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

// Any other failure is not reported: the run goes on without that output.
void record_write_failed(platform::WriteOutcome outcome) {
    if (outcome == platform::WriteOutcome::device_full) {
        runtime::raise_error(runtime::ErrorNumber::device_full, runtime::StatementKind::WRITE);
    }
    if (outcome == platform::WriteOutcome::access_denied) {
        runtime::raise_error(runtime::ErrorNumber::write_refused, runtime::StatementKind::WRITE);
    }
}

} // namespace quorlap::console
