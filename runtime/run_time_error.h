// How every failure reaches the reporter.
#pragma once

#include <cstdint>

namespace quorlap::runtime {

enum class StatementKind : std::uint8_t { READ, WRITE, MATH, NONE };

// Set by a statement when it starts executing; carried by its errors.
extern StatementKind current_statement_kind;

// The name of the unit the current statement (or the pause) is using.
extern const char* current_unit_name;

struct RunTimeError {
    std::int32_t number;
    StatementKind kind;
    const char* unit_text; // only for READ and WRITE
    const char* message;
};

// Reports the catalogue error and ends the run with status 1.
[[noreturn]] void raise_error(std::int32_t number, StatementKind kind);

// Writes the three-line report to standard error and leaves through
// exit_program(1), so the exit handlers still run.
[[noreturn]] void report_error(const RunTimeError& error);

// The bytes of a report, for callers that want them without exiting.
// Returns the count written to out (at most report_size_max).
inline constexpr int report_size_max = 160;
int compose_report(const RunTimeError& error, char* out);

} // namespace quorlap::runtime
