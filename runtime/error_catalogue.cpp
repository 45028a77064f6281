/*
 * Maps run-time errors, floating-point traps and fatal start-up codes to their fixed texts. The
 * functions keep no state and return pointers to string literals, so callers never release them. A
 * value outside its enumeration passes through the switch to the return behind it, which gives a
 * null text.
 */
#include "runtime/error_catalogue.h"

namespace quorlap::runtime {

const char* catalogue_message(ErrorNumber number) {
    // These texts carry no line ends: compose_report adds them and cuts a text that would not fit.
    switch (number) {
    case ErrorNumber::integer_overflow:
        return "INTEGER overflow on input";
    case ErrorNumber::invalid_integer:
        return "invalid INTEGER";
    case ErrorNumber::real_indefinite:
        return "REAL indefinite ( uninitialized or previous error )";
    case ErrorNumber::invalid_real:
        return "invalid REAL";
    case ErrorNumber::real_overflow:
        return "REAL math overflow";
    case ErrorNumber::multiple_radix_specifiers:
        return "multiple radix specifiers";
    case ErrorNumber::illegal_radix:
        return "illegal radix specifier";
    case ErrorNumber::illegal_unit_number:
        return "illegal unit number";
    case ErrorNumber::write_beyond_end_of_file:
        return "external I/O illegal beyond end of file";
    case ErrorNumber::terminal_buffer_overflow:
        return "terminal buffer overflow";
    case ErrorNumber::write_refused:
        return "file read-only or locked against writing";
    case ErrorNumber::device_full:
        return "no space left on device";
    case ErrorNumber::read_failed:
        return "file not open for reading or file locked";
    case ErrorNumber::end_of_file:
        return "end of file encountered";
    case ErrorNumber::repeat_count_not_positive:
        return "positive integer expected in repeat field";
    case ErrorNumber::multiple_repeat_field:
        return "multiple repeat field";
    case ErrorNumber::invalid_number:
        return "invalid number in input";
    case ErrorNumber::field_wider_than_record:
        return "numeric field bigger than record size";
    case ErrorNumber::heap_exhausted:
        return "heap space limit exceeded";
    }
    return nullptr;
}

TrapReport trap_report(platform::FpTrapKind kind) {
    // 6101, 6103 and 6104 are ErrorNumber values too, with other texts. fp_trap_handler reports
    // with kind MATH, so the heading reads M6101, where an error raised for a READ shows F6101.
    switch (kind) {
    case platform::FpTrapKind::invalid:
        return {6101, "floating-point error: invalid"};
    case platform::FpTrapKind::divide_by_zero:
        return {6103, "floating-point error: divide by zero"};
    case platform::FpTrapKind::overflow:
        return {6104, "floating-point error: overflow"};
    case platform::FpTrapKind::stack_fault:
        // Whichever way the register stack was misused.
        return {6110, "floating-point error: stack overflow"};
    }
    // Such a report would show M0000 and an empty message, since put_number pads to four digits
    // and put skips nullptr.
    return {0, nullptr};
}

const char* fatal_startup_message(FatalStartupCode code) {
    // The number is spelled out in each text, not formatted from the code, so the two must be
    // changed together. fatal_startup_error writes its heading directly before it, giving "runtime
    // error R6008".
    switch (code) {
    case FatalStartupCode::argument_list:
        return "R6008\r\n- not enough space for arguments\r\n";
    case FatalStartupCode::environment_array:
        return "R6009\r\n- not enough space for environment\r\n";
    case FatalStartupCode::exit_handler_list:
        return "R6024\r\n- not enough space for _onexit/atexit table\r\n";
    case FatalStartupCode::stream_table:
        return "R6026\r\n- not enough space for stdio initialization\r\n";
    case FatalStartupCode::handle_table:
        return "R6027\r\n- not enough space for lowio initialization\r\n";
    }
    // fatal_startup_error then writes its heading alone.
    return nullptr;
}

} // namespace quorlap::runtime
