// The release program's own process entry, in place of the C library's
// start-up: _start (arch/<processor>.h) hands quorlap_start_process the
// initial stack, which is decoded here once; the program relocates itself,
// sets its stack guard and makes its relocated data read-only; the static
// initialisers run, then main with the argument count and the arguments,
// and main's result ends the process.
#include "platform/linux/initial_stack.h"
#include "platform/linux/kernel.h"
#include "platform/linux/self_relocation.h"
#include "platform/linux/stack_guard.h"

#include <cstddef>
#include <cstdint>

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

// What the start needs of the auxiliary vector, in one pass: the kernel's
// 16 random bytes, the program headers and the page size.
struct StartValues {
    const unsigned char* random_bytes = nullptr;
    quorlap::platform::start_up::ImageHeaders image{nullptr, 0, 4096};
};

__attribute__((no_stack_protector)) StartValues
start_values(const quorlap::platform::initial_stack::InitialStack& stack) {
    namespace at = quorlap::platform::initial_stack;
    StartValues found;
    for (const at::AuxiliaryEntry* entry = at::auxiliary_vector(stack);
         entry->type != at::end_of_vector; ++entry) {
        switch (entry->type) {
        case at::program_headers:
            found.image.headers = reinterpret_cast<const Elf64_Phdr*>(entry->value);
            break;
        case at::header_count:
            found.image.count = entry->value;
            break;
        case at::page_size:
            found.image.page_size = entry->value;
            break;
        case at::random_bytes:
            found.random_bytes = reinterpret_cast<const unsigned char*>(entry->value);
            break;
        default:
            break;
        }
    }
    return found;
}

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

// Before anything reads an address from the data, the program relocates
// itself; then the stack guard is set, since the initialisers may be
// protected functions (and on x86-64 a protected function cannot even read
// the guard before), and what the relocations wrote is made read-only.
[[noreturn, gnu::used]] __attribute__((no_stack_protector)) void
quorlap_start_process(long* stack) {
    using namespace quorlap::platform;
    const initial_stack::InitialStack started = initial_stack::decode(stack);
    const StartValues values = start_values(started);
    const std::uintptr_t base = start_up::relocate_self(values.image);
    start_up::set_stack_guard(values.random_bytes);
    start_up::protect_relocated_data(values.image, base);
    initial_stack::started_at = stack;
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
