// The program's heap is malloc's: it exists from process start, so start-up
// has nothing to create.
#include "platform/platform.h"

#include <cstdlib>

namespace quorlap::platform {

void* allocate(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void* reallocate(void* block, std::size_t size) {
    return std::realloc(block, size == 0 ? 1 : size);
}

void release(void* block) {
    std::free(block);
}

} // namespace quorlap::platform
