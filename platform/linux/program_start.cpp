// The release program's own process entry, in place of the C library's
// start-up: _start (arch/<processor>.h) calls quorlap_start_up with the
// initial stack, then main with the argument count and the arguments, and
// ends the process with main's result.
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

namespace {

using Initialiser = void (*)(int, char**, char**);

// What the start needs of the auxiliary vector that follows the
// environment's null: the kernel's 16 random bytes, the program headers and
// the page size.
struct Auxiliary {
    const unsigned char* random_bytes = nullptr;
    quorlap::platform::posix::ImageHeaders image{nullptr, 0, 4096};
};

__attribute__((no_stack_protector)) Auxiliary read_auxiliary_vector(char** environment) {
    constexpr long headers = 3, header_count = 5, page_size = 6, random_bytes = 25; // AT_*
    Auxiliary found;
    while (*environment != nullptr) ++environment;
    for (auto* entry = reinterpret_cast<const long*>(environment + 1); entry[0] != 0; entry += 2) {
        const auto value = static_cast<std::uintptr_t>(entry[1]);
        switch (entry[0]) {
        case headers:
            found.image.headers = reinterpret_cast<const Elf64_Phdr*>(value);
            break;
        case header_count:
            found.image.count = value;
            break;
        case page_size:
            found.image.page_size = value;
            break;
        case random_bytes:
            found.random_bytes = reinterpret_cast<const unsigned char*>(value);
            break;
        default:
            break;
        }
    }
    return found;
}

} // namespace

// The linker brackets the static initialisers' tables with these.
extern "C" {
extern const Initialiser __preinit_array_start[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __preinit_array_end[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __init_array_start[] __attribute__((weak, visibility("hidden")));
extern const Initialiser __init_array_end[] __attribute__((weak, visibility("hidden")));

// stack: the argument count, then the arguments and a null, then the
// environment and a null, then the auxiliary vector. Before anything reads
// an address from the data, the program relocates itself; then the stack
// guard is set, since the initialisers may be protected functions (and on
// x86-64 a protected function cannot even read the guard before), and what
// the relocations wrote is made read-only.
[[gnu::used]] __attribute__((no_stack_protector)) void quorlap_start_up(long* stack) {
    using namespace quorlap::platform::posix;
    int count = static_cast<int>(stack[0]);
    char** arguments = reinterpret_cast<char**>(stack + 1);
    const Auxiliary auxiliary = read_auxiliary_vector(arguments + count + 1);
    const std::uintptr_t base = relocate_self(auxiliary.image);
    set_stack_guard(auxiliary.random_bytes);
    protect_relocated_data(auxiliary.image, base);
    environ = arguments + count + 1;
    quorlap_kernel_environment = environ;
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
