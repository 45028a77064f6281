// The program has no C run-time start-up: this is the first of its code
// after the entry symbol (startup/program_entry.h), and nothing ran before it.
#include "platform/win32/win32.h"

namespace quorlap::platform {

// The 32-bit loader aligns the stack to 4 bytes only, and the compiler
// assumes 16 in every function (for 16-byte locals and SSE spills), so the
// stack is realigned here, before anything that relies on it runs; the entry
// symbol only calls this. It is not protected, since the guard is seeded
// here.
[[gnu::force_align_arg_pointer]] __attribute__((no_stack_protector)) void
enter_process(int, char**, ProcessStart start) {
    win32::seed_stack_guard();
    win32::record_platform_version();
    win32::create_heap(); // if it fails, every allocation reports so
    // Exceptions that nothing handles end the process with their code, or,
    // for the floating-point ones once armed, reach the trap handler.
    win32::install_exception_frame();
    start();
    exit_process(0); // start never returns
}

} // namespace quorlap::platform
