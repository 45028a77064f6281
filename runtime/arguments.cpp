/*
 * Builds the null-terminated argument list from the command line and holds it until the next
 * build. build_argument_list drops the old list, then either copies strings that are already apart
 * or has split run over the single line twice, first to measure and then to fill. Either way one
 * block holds the pointers followed by the characters, so releasing arguments frees both.
 */
#include "platform/platform.h"
#include "runtime/environment.h"

#include <cstddef>
#include <cstring>

namespace quorlap::runtime {
namespace {

const char* const no_arguments[] = {nullptr};

// The list and its strings share one block.
char** arguments = nullptr;
int count = 0;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

struct Split {
    int arguments = 0;
    std::size_t characters = 0; // with one NUL per argument
};

// One pass over the line. With list and text nullptr it only counts, so
// that the block can be sized first; otherwise it also fills them.
Split split(const char* line, char** list, char* text) {
    Split result;
    const char* next = line;
    for (;;) {
        while (is_blank(*next)) ++next;
        if (*next == '\0') return result;
        if (list != nullptr) list[result.arguments] = text + result.characters;
        auto put = [&](char c, std::size_t times) {
            if (text != nullptr) {
                for (std::size_t i = 0; i < times; ++i) text[result.characters + i] = c;
            }
            result.characters += times;
        };
        bool quoted = false;
        while (*next != '\0' && (quoted || !is_blank(*next))) {
            std::size_t backslashes = 0;
            while (*next == '\\') {
                ++backslashes;
                ++next;
            }
            if (*next != '"') {
                put('\\', backslashes);
                // A blank outside quotes, or the line's end, is left unread so that the loop
                // condition ends the argument there.
                if (*next != '\0' && (quoted || !is_blank(*next))) put(*next++, 1);
                continue;
            }
            // Two backslashes and a mark give one backslash and toggle quoting; three give one
            // backslash and a literal mark.
            put('\\', backslashes / 2);
            if (backslashes % 2 == 1) {
                put('"', 1);
            } else {
                quoted = !quoted;
            }
            ++next;
        }
        // Runs even when no character was put, so "" yields an empty argument. An unclosed
        // quotation reaches the line's end.
        put('\0', 1);
        ++result.arguments;
    }
}

// The arguments as the platform handed them over, apart already: the list
// and a copy of their strings.
bool copy_arguments(const platform::StartupStrings& strings) {
    std::size_t pointers = sizeof(char*) * (strings.count + 1);
    auto* block = static_cast<char*>(platform::allocate(pointers + strings.size));
    if (block == nullptr) return false;
    arguments = reinterpret_cast<char**>(block);
    char* text = block + pointers;
    if (strings.size > 0) std::memcpy(text, strings.text, strings.size);
    for (std::size_t index = 0; index < strings.count; ++index) {
        arguments[index] = text;
        text += std::strlen(text) + 1;
    }
    arguments[strings.count] = nullptr;
    count = static_cast<int>(strings.count);
    return true;
}

bool split_arguments(const char* line) {
    Split size = split(line, nullptr, nullptr);
    // The line a "b c" measures 2 arguments and 6 characters, NULs included: three pointers, then
    // 6 bytes.
    std::size_t pointers = sizeof(char*) * (static_cast<std::size_t>(size.arguments) + 1);
    auto* block = static_cast<char*>(platform::allocate(pointers + size.characters));
    if (block == nullptr) return false;
    arguments = reinterpret_cast<char**>(block);
    split(line, arguments, block + pointers);
    arguments[size.arguments] = nullptr;
    count = size.arguments;
    return true;
}

} // namespace

bool build_argument_list(const platform::CommandLine& command_line) {
    platform::release(arguments);
    // Cleared before any allocation, so that after a failure argument_list gives no_arguments and
    // the count is 0.
    arguments = nullptr;
    count = 0;
    if (command_line.split) return copy_arguments(command_line.strings);
    return split_arguments(command_line.strings.text);
}

int argument_count() {
    return count;
}

const char* const* argument_list() {
    return arguments != nullptr ? arguments : no_arguments;
}

} // namespace quorlap::runtime
