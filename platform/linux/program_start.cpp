// The release program's own process entry, in place of the C library's
// start-up: _start (arch/<processor>.h) hands quorlap_start_process the
// initial stack, which is decoded here once; the static initialisers run,
// then main with the argument count and the arguments, and main's result
// ends the process.
#include "platform/linux/initial_stack.h"
#include "platform/linux/kernel.h"

#include <cstddef>

__asm__(QUORLAP_PROCESS_ENTRY_CODE);

// What the C library would define: the environment the process started
// with; and the same array, which tells whoever reads environ that it is
// still the kernel's.
extern "C" {
char** environ = nullptr;
char** quorlap_kernel_environment = nullptr;
}

namespace quorlap::platform::initial_stack {

long* started_at = nullptr;

} // namespace quorlap::platform::initial_stack

namespace {

using Initialiser = void (*)(int, char**, char**);

} // namespace

// The linker brackets the static initialisers' tables with these; the main
// program is called through a name of its own, since C++ code may not call
// main.
extern "C" {
extern const Initialiser __preinit_array_start[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __preinit_array_end[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __init_array_start[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __init_array_end[] __attribute__((weak, visibility("hidden")));
int quorlap_main(int count, char** arguments) __asm__("main");

[[noreturn, gnu::used]] void quorlap_start_process(long* stack) {
    using namespace quorlap::platform;
    initial_stack::started_at = stack;
    const initial_stack::InitialStack started = initial_stack::decode(stack);
    const int count = started.argument_count;
    char** arguments = started.arguments;
    environ = started.environment;
    quorlap_kernel_environment = environ;
    for (const Initialiser* at = __preinit_array_start; at != __preinit_array_end; ++at) {
        (*at)(count, arguments, environ);
    }
    for (const Initialiser* at = __init_array_start; at != __init_array_end; ++at) {
        (*at)(count, arguments, environ);
    }
    kernel::exit_group(quorlap_main(count, arguments));
}
}
