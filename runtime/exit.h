// The ways a run ends.
#pragma once

#include "runtime/error_number.h"

namespace quorlap::runtime {

using ExitHandler = void (*)();

// Start-up: storage for the exit-handler list. False when it cannot be had.
bool create_exit_handler_list();

// Adds a handler to run at a normal exit; handlers run newest first.
void register_exit_handler(ExitHandler handler);

// Forgets every registered handler and releases the list.
void reset_exit_handlers();

// The normal exit: runs the exit handlers, then ends the process.
[[noreturn]] void exit_program(int status);

// Ends the process at once, without exit handlers.
[[noreturn]] void terminate_program(int status);

// Writes the fatal start-up report for the code and ends with status 255.
[[noreturn]] void fatal_startup_error(FatalStartupCode code);

} // namespace quorlap::runtime
