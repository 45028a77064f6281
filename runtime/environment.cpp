#include "runtime/environment.h"

#include "platform/platform.h"

#include <cstring>

namespace quorlap::runtime {
namespace {

const char* const no_variables[] = {nullptr};

// One block: the pointer array, then the strings it points to.
char** variables = nullptr;

void release_variables() {
    platform::release(static_cast<void*>(variables));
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
    std::size_t text_size = 0;
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (!kept(entry)) continue;
        ++count;
        text_size += std::strlen(entry) + 1;
    }
    std::size_t array_size = sizeof(char*) * (count + 1);
    void* storage = platform::allocate(array_size + text_size);
    if (storage == nullptr) return false;
    variables = static_cast<char**>(storage);
    char* text = static_cast<char*>(storage) + array_size;
    std::size_t stored = 0;
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (!kept(entry)) continue;
        std::size_t size = std::strlen(entry) + 1;
        std::memcpy(text, entry, size);
        variables[stored++] = text;
        text += size;
    }
    variables[stored] = nullptr;
    return true;
}

const char* const* environment() {
    return variables != nullptr ? variables : no_variables;
}

} // namespace quorlap::runtime
