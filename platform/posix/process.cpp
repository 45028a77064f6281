#include "platform/platform.h"
#include "platform/posix/process_arguments.h"
#include "platform/read_ahead.h"

#include <cstring>
#include <unistd.h>

namespace quorlap::platform {
namespace {

int argument_count = 0;
const char* const* argument_values = nullptr;
char* line = nullptr;

bool needs_quotes(const char* argument) {
    return *argument == '\0' || std::strpbrk(argument, " \t\"") != nullptr;
}

// Quotes an argument so that the run-time's splitting gives it back
// unchanged: backslashes count only before a quotation mark, where each one
// is doubled and the mark itself escaped. Writes nothing when out is
// nullptr; returns the length either way.
std::size_t quote(const char* argument, char* out) {
    std::size_t length = 0;
    auto put = [&](char c, std::size_t times) {
        if (out != nullptr) std::memset(out + length, c, times);
        length += times;
    };
    if (!needs_quotes(argument)) {
        for (const char* next = argument; *next != '\0'; ++next) put(*next, 1);
        return length;
    }
    put('"', 1);
    for (const char* next = argument;;) {
        std::size_t backslashes = std::strspn(next, "\\");
        next += backslashes;
        if (*next == '\0') {
            put('\\', backslashes * 2); // the closing mark must stay a mark
            break;
        }
        put('\\', *next == '"' ? backslashes * 2 + 1 : backslashes);
        put(*next++, 1);
    }
    put('"', 1);
    return length;
}

// The arguments joined by blanks, each quoted as needed. Builds nothing and
// returns the length when out is nullptr.
std::size_t join(char* out) {
    std::size_t length = 0;
    for (int index = 0; index < argument_count; ++index) {
        if (index > 0) {
            if (out != nullptr) out[length] = ' ';
            ++length;
        }
        length += quote(argument_values[index], out == nullptr ? nullptr : out + length);
    }
    if (out != nullptr) out[length] = '\0';
    return length;
}

} // namespace

void posix::keep_process_arguments(int argc, const char* const* argv) {
    argument_count = argc < 0 ? 0 : argc;
    argument_values = argv;
    release(line);
    line = nullptr;
}

// Linux is not the older platform family.
bool is_nt_family() {
    return true;
}

// The arguments always exist here; only the storage for the joined line can
// be missing, and then the start-up ends as for a missing command line.
const char* command_line() {
    if (line == nullptr) {
        line = static_cast<char*>(allocate(join(nullptr) + 1));
        if (line != nullptr) join(line);
    }
    return line;
}

// A copy of environ in the block layout; nullptr when it cannot be stored.
// An empty string, which a parent may pass, is left out: in the block it
// would read as the end, and every variable after it would be lost.
const char* environment_block() {
    std::size_t size = 1;
    for (char** entry = environ; *entry != nullptr; ++entry) size += std::strlen(*entry) + 1;
    auto* block = static_cast<char*>(allocate(size));
    if (block == nullptr) return nullptr;
    char* next = block;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (**entry == '\0') continue;
        std::size_t length = std::strlen(*entry) + 1;
        std::memcpy(next, *entry, length);
        next += length;
    }
    *next = '\0';
    return block;
}

void release_environment_block(const char* block) {
    release(const_cast<char*>(block));
}

[[noreturn]] void exit_process(int status) {
    // Whoever reads standard input next finds it where the reads left it.
    give_back_read_ahead();
    _exit(status);
}

} // namespace quorlap::platform
