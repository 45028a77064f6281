// A program linked as the release program is (its own entry, the
// platform's C library functions), that breaks on request the check its
// one argument names; "guard" writes the stack guard in hex instead,
// "addresses" the addresses of its code and its data, "fits" makes checked
// copies that fit and ends normally, and "relro" writes into data the
// relocations wrote.
#undef NDEBUG
#include <cassert>
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
extern "C" std::uintptr_t __stack_chk_guard;
namespace quorlap::platform::win32 {
void seed_stack_guard();
}
#else
#include "platform/linux/kernel.h"
extern "C" std::uintptr_t __stack_chk_guard;
#endif

namespace {

// Read at run time, so that the compiler sees no overrun to refuse.
volatile std::size_t length = 64;

void write_out(const char* text, std::size_t count) {
#if defined(_WIN32)
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(count), &written, nullptr);
#else
    quorlap::platform::kernel::write(1, text, count);
#endif
}

void write_hex(std::uintptr_t value) {
    char digits[2 * sizeof(std::uintptr_t) + 1];
    for (std::size_t at = 2 * sizeof value; at > 0; --at, value >>= 4) {
        digits[at - 1] = "0123456789abcdef"[value & 15];
    }
    digits[sizeof digits - 1] = '\n';
    write_out(digits, sizeof digits);
}

// Pointers, so that a position-independent program's relocations write them.
const char* const relocated[] = {"one", "two"};

[[gnu::noinline]] void smash_stack() {
    char buffer[16];
    volatile char* at = buffer;
    for (std::size_t i = 0; i < length; ++i) at[i] = 'x';
}

// The destination's size as the fortified headers pass it.
[[gnu::noinline]] void checked_copy(char which, std::size_t count) {
    char destination[16];
    char source[64] = {};
    const std::size_t room = __builtin_object_size(destination, 0);
    if (which == 'c') __builtin___memcpy_chk(destination, source, count, room);
    if (which == 'm') __builtin___memmove_chk(destination, source, count, room);
    if (which == 's') __builtin___memset_chk(destination, 'x', count, room);
    volatile char kept = destination[0];
    (void)kept;
}

bool is(const char* text, const char* wanted) {
    for (; *text == *wanted; ++text, ++wanted) {
        if (*text == '\0') return true;
    }
    return false;
}

int run(const char* check) {
    if (is(check, "guard")) write_hex(__stack_chk_guard);
    if (is(check, "addresses")) {
        write_hex(reinterpret_cast<std::uintptr_t>(&run));
        write_hex(reinterpret_cast<std::uintptr_t>(&length));
    }
    if (is(check, "relro")) {
        auto* volatile place = const_cast<const char**>(&relocated[1]);
        *place = relocated[0];
        write_out(*place, 3);
    }
    if (is(check, "stack")) smash_stack();
    if (is(check, "memcpy")) checked_copy('c', length);
    if (is(check, "memmove")) checked_copy('m', length);
    if (is(check, "memset")) checked_copy('s', length);
    if (is(check, "fits")) {
        checked_copy('c', 16);
        checked_copy('m', 16);
        checked_copy('s', 16);
    }
    if (is(check, "assert")) assert(length == 0);
    return 0;
}

} // namespace

#if defined(_WIN32)
// The check's name is the command line's last word.
extern "C" [[noreturn]] __attribute__((no_stack_protector)) void quorlap_probe_start() {
    quorlap::platform::win32::seed_stack_guard();
    const char* line = GetCommandLineA();
    const char* last = line;
    for (const char* at = line; *at != '\0'; ++at) {
        if (*at == ' ') last = at + 1;
    }
    ExitProcess(static_cast<UINT>(run(last)));
}
#else
int main(int argc, char** argv) {
    return run(argc > 1 ? argv[1] : "");
}
#endif
