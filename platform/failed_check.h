// The end of a run in which one of the program's own run-time checks found
// its state broken: a smashed stack, a copy past the end of its destination,
// a failed assertion. Nothing of the run can be trusted any more, so the
// report is written straight to standard error and the process ends at
// once with failed_check_status, running no exit handler.
#pragma once

#include <cstddef>

namespace quorlap::platform {

// EX_SOFTWARE: an internal fault of the program itself.
inline constexpr int failed_check_status = 70;

// Writes "quorlap: " and the parts, in one piece, and a line end.
[[noreturn]] void end_on_failed_check(const char* const* parts, std::size_t count);

} // namespace quorlap::platform
