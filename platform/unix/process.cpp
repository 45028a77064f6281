#include "platform/platform.h"
#include "platform/read_ahead.h"
#include "platform/unix/kernel.h"
#include "platform/unix/process_arguments.h"

#include <cstdint>
#include <cstring>

// The environment the process was started with: the C library's where one
// starts the process, else set by the program's own entry, which also
// defines the second: the array exactly as the kernel laid it out.
extern "C" char** environ;
extern "C" char** quorlap_kernel_environment __attribute__((weak));

namespace quorlap::platform {
namespace {

int argument_count = 0;
const char* const* argument_values = nullptr;
char* arguments_copy = nullptr;
std::size_t arguments_size = 0;

// The environment block when it is the kernel's own strings, which are not
// released; an empty environment's is this.
const char* lent_block = nullptr;
constexpr char no_strings[] = "";

std::uintptr_t address(const char* text) {
    return reinterpret_cast<std::uintptr_t>(text);
}

// The arguments as the kernel laid them out: their array lies just below
// the environment's, and their strings one after another.
bool arguments_as_laid_out() {
    return &quorlap_kernel_environment != nullptr &&
           argument_values + argument_count + 1 == quorlap_kernel_environment;
}

// The kernel puts the strings one after another in the order of the array,
// so only an empty one (two NULs in a row) and the last one's end need
// looking for. False when the array is not the kernel's or holds an empty
// string.
bool measure_as_laid_out(std::size_t& size, std::size_t& count) {
    if (&quorlap_kernel_environment == nullptr || environ != quorlap_kernel_environment) {
        return false;
    }
    char** entry = environ;
    if (*entry == nullptr) return true;
    for (; entry[1] != nullptr; ++entry) {
        if (address(entry[1]) - address(entry[0]) < 2) return false;
    }
    std::size_t last = std::strlen(*entry);
    if (last == 0) return false;
    size = address(*entry) + last + 1 - address(*environ);
    count = static_cast<std::size_t>(entry - environ) + 1;
    return true;
}

} // namespace

void unix_like::keep_process_arguments(int argc, const char* const* argv) {
    argument_count = argc < 0 ? 0 : argc;
    argument_values = argv;
    release(arguments_copy);
    arguments_copy = nullptr;
}

// The arguments always exist here; only the storage for their copy can be
// missing, and then the start-up ends as for a missing command line.
CommandLine command_line() {
    if (arguments_copy == nullptr && arguments_as_laid_out() && argument_count > 0) {
        // One piece, from the first string's start to the last one's end.
        const char* last = argument_values[argument_count - 1];
        std::size_t size = address(last) + std::strlen(last) + 1 - address(argument_values[0]);
        arguments_copy = static_cast<char*>(allocate(size));
        if (arguments_copy == nullptr) return {{nullptr, 0, 0}, true};
        std::memcpy(arguments_copy, argument_values[0], size);
        arguments_size = size;
    }
    if (arguments_copy == nullptr) {
        std::size_t size = 0;
        for (int index = 0; index < argument_count; ++index) {
            size += std::strlen(argument_values[index]) + 1;
        }
        arguments_copy = static_cast<char*>(allocate(size));
        if (arguments_copy == nullptr) return {{nullptr, 0, 0}, true};
        char* next = arguments_copy;
        for (int index = 0; index < argument_count; ++index) {
            std::size_t length = std::strlen(argument_values[index]) + 1;
            std::memcpy(next, argument_values[index], length);
            next += length;
        }
        arguments_size = size;
    }
    return {{arguments_copy, arguments_size, static_cast<std::size_t>(argument_count)}, true};
}

// environ in the block layout, the kernel's strings or a copy; no text when
// a copy cannot be stored. An empty string, which a parent may pass, is
// left out: in the block it would read as the end, and every variable after
// it would be lost.
StartupStrings environment_block() {
    std::size_t size = 0;
    std::size_t count = 0;
    if (measure_as_laid_out(size, count)) {
        // As exec leaves it: the kernel's strings themselves, which last the
        // whole run, and environ's addresses tell where each begins, so
        // start-up copies them once without measuring them again.
        lent_block = count > 0 ? *environ : no_strings;
        return {lent_block, size, count, count > 0 ? environ : nullptr};
    }
    // After a change: copied whole if it still lies in one piece, else
    // string by string.
    bool in_one_piece = true;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (**entry == '\0') {
            in_one_piece = false;
            continue;
        }
        if (address(*entry) != address(*environ) + size) in_one_piece = false;
        size += std::strlen(*entry) + 1;
        ++count;
    }
    auto* block = static_cast<char*>(allocate(size + 1));
    if (block == nullptr) return {nullptr, 0, 0};
    if (in_one_piece) {
        if (size > 0) std::memcpy(block, *environ, size);
    } else {
        char* next = block;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::size_t length = std::strlen(*entry) + 1;
            if (length == 1) continue;
            std::memcpy(next, *entry, length);
            next += length;
        }
    }
    block[size] = '\0';
    return {block, size, count};
}

void release_environment_block(const char* block) {
    if (block != lent_block) release(const_cast<char*>(block));
}

[[noreturn]] void exit_process(int status) {
    // Whoever reads standard input next finds it where the reads left it.
    give_back_read_ahead();
    kernel::exit_group(status);
}

} // namespace quorlap::platform
