// How every failure reaches the reporter.
#pragma once

#include "runtime/error_number.h"

#include <cstdint>

namespace quorlap::runtime {

enum class StatementKind : std::uint8_t { READ, WRITE, MATH, NONE };

// Set by a statement when it starts executing; carried by its errors.
extern StatementKind current_statement_kind;

// The name of the unit the current statement (or the pause) is using.
extern const char* current_unit_name;

struct RunTimeError {
    std::int32_t number; // the catalogue's, or a trap's (which has its own text)
    StatementKind kind;
    const char* unit_text; // only for READ and WRITE
    const char* message;
};

// Reports the catalogue error and ends the run with status 1.
[[noreturn]] void raise_error(ErrorNumber number, StatementKind kind);

// Writes the three-line report to standard error and leaves through
// exit_program(1), so the exit handlers still run.
[[noreturn]] void report_error(const RunTimeError& error);

// The bytes of a report, for callers that want them without exiting, into
// out, which has room for report_size_max bytes; returns the count written.
// A unit text is cut to unit_text_max characters, and a message to what
// still fits before the report's final line end.
inline constexpr int report_size_max = 160;
inline constexpr int unit_text_max = 32;
int compose_report(const RunTimeError& error, char* out);

} // namespace quorlap::runtime
