#include "runtime/error_catalogue.h"

namespace quorlap::runtime {
namespace {

struct FatalEntry {
    int code;
    const char* message;
};

constexpr FatalEntry fatal_catalogue[] = {
    {8, "R6008\r\n- not enough space for arguments\r\n"},
    {9, "R6009\r\n- not enough space for environment\r\n"},
    {24, "R6024\r\n- not enough space for _onexit/atexit table\r\n"},
    {26, "R6026\r\n- not enough space for stdio initialization\r\n"},
    {27, "R6027\r\n- not enough space for lowio initialization\r\n"},
};

} // namespace

// A switch without a default: a number that has no text here fails the
// build.
const char* catalogue_message(ErrorNumber number) {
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

const char* fatal_startup_message(int code) {
    for (const FatalEntry& entry : fatal_catalogue) {
        if (entry.code == code) return entry.message;
    }
    return nullptr;
}

} // namespace quorlap::runtime
