// The run-time errors this program can raise, by cause, and the fatal
// start-up codes. The value is the number the report shows; every one has
// its text in the catalogue (error_catalogue.cpp), which the compiler holds
// to the whole list.
#pragma once

#include <cstdint>

namespace quorlap::runtime {

enum class ErrorNumber : std::int32_t {
    // Repeat counts.
    integer_overflow = 6100,
    invalid_integer = 6101,
    multiple_radix_specifiers = 6302,
    illegal_radix = 6303,
    repeat_count_not_positive = 6502,
    multiple_repeat_field = 6503,
    // Value conversion and form.
    real_indefinite = 6102, // beyond the binary64 range
    invalid_real = 6103,
    real_overflow = 6104, // beyond the binary32 range
    invalid_number = 6504,
    // Statements and records.
    illegal_unit_number = 6314,
    write_beyond_end_of_file = 6405,
    terminal_buffer_overflow = 6407,
    write_refused = 6421,
    device_full = 6422,
    read_failed = 6500,
    end_of_file = 6501,
    field_wider_than_record = 6602,
    // Storage.
    heap_exhausted = 6700,
};

// The fatal start-up codes, by the start-up step that runs out of storage.
// The value is the code the report shows after "R60"; every one has its
// text in the catalogue too.
enum class FatalStartupCode : std::int32_t {
    argument_list = 8,
    environment_array = 9,
    exit_handler_list = 24,
    stream_table = 26,
    handle_table = 27,
};

} // namespace quorlap::runtime
