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

bool build_environment(const platform::StartupStrings& block) {
    release_variables();
    // Sized for every string of the block, so that it is copied in one
    // piece; the array points at the strings kept.
    std::size_t array_size = sizeof(char*) * (block.count + 1);
    void* storage = platform::allocate(array_size + block.size);
    if (storage == nullptr) return false;
    variables = static_cast<char**>(storage);
    char* text = static_cast<char*>(storage) + array_size;
    if (block.size > 0) std::memcpy(text, block.text, block.size);
    std::size_t stored = 0;
    if (block.laid_out != nullptr) {
        // Where each string begins is known: none is measured again.
        const char* first = block.laid_out[0];
        for (std::size_t index = 0; index < block.count; ++index) {
            char* entry = text + (block.laid_out[index] - first);
            if (kept(entry)) variables[stored++] = entry;
        }
    } else {
        for (std::size_t index = 0; index < block.count; ++index) {
            if (kept(text)) variables[stored++] = text;
            text += std::strlen(text) + 1;
        }
    }
    variables[stored] = nullptr;
    return true;
}

const char* const* environment() {
    return variables != nullptr ? variables : no_variables;
}

} // namespace quorlap::runtime
