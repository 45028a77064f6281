/*
 * Formats a run-time error and ends the program with it. raise_error looks up the text and adds
 * the current unit for READ and WRITE, then report_error composes the report, writes it to
 * standard error and leaves through exit_program, so the registered exit handlers still run. Trap
 * reports enter at report_error with their own message.
 */
#include "platform/platform.h"
#include "runtime/error_catalogue.h"
#include "runtime/exit.h"
#include "runtime/run_time_error.h"

#include <cstring>

namespace quorlap::runtime {

StatementKind current_statement_kind = StatementKind::NONE;
const char* current_unit_name = "CON";

namespace {

// Copies without the terminating NUL and returns the new end, so calls can be chained.
char* put(char* out, const char* text) {
    std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

// Four digits at least; this program's numbers are all 6000 ... 6999.
char* put_number(char* out, std::int32_t number) {
    char digits[12];
    int count = 0;
    auto magnitude = static_cast<std::uint32_t>(number);
    if (number < 0) {
        *out++ = '-';
        // Negating as unsigned also works for the lowest int32 value, whose magnitude a signed
        // type could not hold.
        magnitude = 0u - magnitude;
    }
    // Digits come out lowest first and are reversed below; 42 is padded to "0042".
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 || count < 4);
    while (count > 0) *out++ = digits[--count];
    return out;
}

} // namespace

// The caller must supply enough room, since nothing here checks it, and must use the returned
// length, since no NUL is written. Error 6501 in a READ on CON begins "run-time error F6501:
// READ(CON)".
int compose_report(const RunTimeError& error, char* out) {
    char* next = put(out, "\r\nrun-time error ");
    *next++ = error.kind == StatementKind::MATH ? 'M' : 'F';
    next = put_number(next, error.number);
    switch (error.kind) {
    case StatementKind::READ:
    case StatementKind::WRITE:
        next = put(next, error.kind == StatementKind::READ ? ": READ(" : ": WRITE(");
        next = put(next, error.unit_text != nullptr ? error.unit_text : "");
        next = put(next, ")");
        break;
    case StatementKind::MATH:
        next = put(next, ": MATH");
        break;
    case StatementKind::NONE:
        break;
    }
    next = put(next, "\r\n- ");
    next = put(next, error.message != nullptr ? error.message : "");
    next = put(next, "\r\n");
    return static_cast<int>(next - out);
}

[[noreturn]] void report_error(const RunTimeError& error) {
    // A stack buffer lets even error 6700, heap space exhausted, be composed without allocating.
    char report[report_size_max];
    int length = compose_report(error, report);
    // A lost report still ends the run with status 1.
    platform::write_bytes(platform::standard_error, report, static_cast<std::size_t>(length));
    exit_program(1);
}

[[noreturn]] void raise_error(std::int32_t number, StatementKind kind) {
    RunTimeError error{number, kind, nullptr, catalogue_message(number)};
    if (kind == StatementKind::READ || kind == StatementKind::WRITE) {
        error.unit_text = current_unit_name;
    }
    report_error(error);
}

} // namespace quorlap::runtime
