// The message texts of every error this program can raise: the run-time
// errors, the floating-point traps and the fatal start-up codes. Each is a
// switch without a default, so that one without a text fails the build.
#pragma once

#include "platform/platform.h"
#include "runtime/error_number.h"

#include <cstdint>

namespace quorlap::runtime {

// The catalogue text of a run-time error; nullptr for a value that names no
// error.
const char* catalogue_message(ErrorNumber number);

// What a trap reports: its number (with the letter M) and its own text.
struct TrapReport {
    std::int32_t number;
    const char* message;
};
TrapReport trap_report(platform::FpTrapKind kind);

// The message bytes of a fatal start-up code, each with its own line ends;
// nullptr for a value that names no code.
const char* fatal_startup_message(FatalStartupCode code);

} // namespace quorlap::runtime
