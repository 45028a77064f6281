/*
 * Holds the fixed message texts and finds them by linear search, giving nullptr for a number not
 * listed. The two tables differ in form: run-time texts are bare, because compose_report adds the
 * number and line ends, while start-up texts carry both, because fatal_startup_error writes them
 * as they are.
 */
#include "runtime/error_catalogue.h"

namespace quorlap::runtime {
namespace {

struct Entry {
    std::int32_t number;
    const char* message;
};

// Floating-point traps do not look here: fp_trap_handler brings its own text, so 6101 reads
// differently when it comes from a trap.
constexpr Entry catalogue[] = {
    {6100, "INTEGER overflow on input"},
    {6101, "invalid INTEGER"},
    {6102, "REAL indefinite ( uninitialized or previous error )"},
    {6103, "invalid REAL"},
    {6104, "REAL math overflow"},
    {6302, "multiple radix specifiers"},
    {6303, "illegal radix specifier"},
    {6314, "illegal unit number"},
    {6405, "external I/O illegal beyond end of file"},
    {6407, "terminal buffer overflow"},
    {6421, "file read-only or locked against writing"},
    {6422, "no space left on device"},
    {6500, "file not open for reading or file locked"},
    {6501, "end of file encountered"},
    {6502, "positive integer expected in repeat field"},
    {6503, "multiple repeat field"},
    {6504, "invalid number in input"},
    {6602, "numeric field bigger than record size"},
    {6700, "heap space limit exceeded"},
};

struct FatalEntry {
    int code;
    const char* message;
};

// Code 8 follows the prefix "runtime error " on the same line, giving "runtime error R6008" and
// then the explanation.
constexpr FatalEntry fatal_catalogue[] = {
    {8, "R6008\r\n- not enough space for arguments\r\n"},
    {9, "R6009\r\n- not enough space for environment\r\n"},
    {24, "R6024\r\n- not enough space for _onexit/atexit table\r\n"},
    {26, "R6026\r\n- not enough space for stdio initialization\r\n"},
    {27, "R6027\r\n- not enough space for lowio initialization\r\n"},
};

} // namespace

const char* catalogue_message(std::int32_t number) {
    for (const Entry& entry : catalogue) {
        if (entry.number == number) return entry.message;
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
