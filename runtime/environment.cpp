#include "runtime/environment.h"

#include "platform/platform.h"

#include <cstring>

namespace quorlap::runtime {
namespace {

const char* const no_variables[] = {nullptr};

char** variables = nullptr;

void release_variables() {
    if (variables == nullptr) return;
    for (char** entry = variables; *entry != nullptr; ++entry) platform::release(*entry);
    platform::release(variables);
    variables = nullptr;
}

// Entries beginning with "=" are the platform's own bookkeeping (the
// current directory of each drive, for one), not variables.
bool kept(const char* entry) {
    return entry[0] != '=';
}

} // namespace

bool build_environment(const char* block) {
    release_variables();
    std::size_t count = 0;
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (kept(entry)) ++count;
    }
    variables = static_cast<char**>(platform::allocate(sizeof(char*) * (count + 1)));
    if (variables == nullptr) return false;
    std::size_t stored = 0;
    variables[0] = nullptr;
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (!kept(entry)) continue;
        std::size_t size = std::strlen(entry) + 1;
        auto* copy = static_cast<char*>(platform::allocate(size));
        if (copy == nullptr) {
            release_variables();
            return false;
        }
        std::memcpy(copy, entry, size);
        variables[stored++] = copy;
        variables[stored] = nullptr;
    }
    return true;
}

const char* const* environment() {
    return variables != nullptr ? variables : no_variables;
}

} // namespace quorlap::runtime
