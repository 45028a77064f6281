// The process's entry: start-up, the calculator, the normal exit.
#pragma once

namespace quorlap::startup {

// Called by the platform's entry point once it has set up what comes first
// (an exception frame where the platform has one, the platform version, the
// heap). Never returns.
[[noreturn]] void process_entry();

} // namespace quorlap::startup
