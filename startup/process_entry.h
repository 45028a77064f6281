// The process's entry: start-up, the main program, the normal exit.
#pragma once

namespace quorlap::startup {

// The main program start-up runs: the calculator's, or a test's stand-in.
using MainProgram = int (*)();

// The start-up steps, then main_program, whose result goes to the normal
// exit. Never returns.
[[noreturn]] void run_program(MainProgram main_program);

// What a program's main hands the platform's entry, which calls it once it
// has set up what comes first (an exception frame where the platform has
// one, the platform version, the heap). The main program is fixed here, at
// compile time, so a main program of another signature fails to build.
template <MainProgram main_program>
[[noreturn]] void process_entry() {
    run_program(main_program);
}

} // namespace quorlap::startup
