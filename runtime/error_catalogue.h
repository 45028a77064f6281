// The message texts of every error this program can raise.
#pragma once

#include "runtime/error_number.h"

namespace quorlap::runtime {

// The catalogue text of a run-time error; nullptr for a value that names no
// error.
const char* catalogue_message(ErrorNumber number);

// The message bytes of a fatal start-up code (8, 9, 24, 26, 27), each with
// its own line ends; nullptr for an unknown code.
const char* fatal_startup_message(int code);

} // namespace quorlap::runtime
