// The release program's own process entry, in place of the C library's
// start-up: _start (arch/<processor>.h) calls quorlap_start_up with the
// initial stack, then main with the argument count and the arguments, and
// ends the process with main's result.
#include "platform/linux/kernel.h"
#include "platform/linux/stack_guard.h"

#include <cstddef>

__asm__(QUORLAP_PROCESS_ENTRY_CODE);

// What the C library would define: the environment the process started
// with; and the same array, which tells whoever reads environ that it is
// still the kernel's.
extern "C" {
char** environ = nullptr;
char** quorlap_kernel_environment = nullptr;
}

namespace {

using Initialiser = void (*)(int, char**, char**);

// The kernel's 16 random bytes, named in the auxiliary vector that follows
// the environment's null.
const unsigned char* kernel_random_bytes(char** environment) {
    constexpr long random_bytes = 25; // AT_RANDOM
    while (*environment != nullptr) ++environment;
    for (auto* entry = reinterpret_cast<const long*>(environment + 1); entry[0] != 0; entry += 2) {
        if (entry[0] == random_bytes) return reinterpret_cast<const unsigned char*>(entry[1]);
    }
    return nullptr;
}

} // namespace

// The linker brackets the static initialisers' tables with these.
extern "C" {
extern const Initialiser __preinit_array_start[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __preinit_array_end[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __init_array_start[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __init_array_end[] __attribute__((weak, visibility("hidden")));

// stack: the argument count, then the arguments and a null, then the
// environment and a null, then the auxiliary vector. The stack guard is set
// first: the initialisers may be protected functions.
[[gnu::used]] __attribute__((no_stack_protector)) void quorlap_start_up(long* stack) {
    int count = static_cast<int>(stack[0]);
    char** arguments = reinterpret_cast<char**>(stack + 1);
    environ = arguments + count + 1;
    quorlap_kernel_environment = environ;
    quorlap::platform::posix::set_stack_guard(kernel_random_bytes(environ));
    for (const Initialiser* at = __preinit_array_start; at != __preinit_array_end; ++at) {
        (*at)(count, arguments, environ);
    }
    for (const Initialiser* at = __init_array_start; at != __init_array_end; ++at) {
        (*at)(count, arguments, environ);
    }
}

[[noreturn, gnu::used]] void quorlap_end_process(int status) {
    quorlap::platform::kernel::exit_group(status);
}
}
