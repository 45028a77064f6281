// A heap that refuses one chosen request: the Nth call of allocate or
// reallocate, N from QUORLAP_TEST_FAILING_ALLOCATION of this test build
// (none when unset). Everything else is served as the platform's heap does.
#include "platform/platform.h"

#include <cstdlib>

namespace quorlap::platform {
namespace {

long failing_request() {
    const char* text = std::getenv("QUORLAP_TEST_FAILING_ALLOCATION");
    long number = 0;
    for (; text != nullptr && *text >= '0' && *text <= '9'; ++text) {
        number = number * 10 + (*text - '0');
    }
    return number;
}

bool refuse_this_request() {
    static const long failing = failing_request();
    static long requests = 0;
    return ++requests == failing;
}

} // namespace

void* allocate(std::size_t size) {
    if (refuse_this_request()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* reallocate(void* block, std::size_t size) {
    if (refuse_this_request()) return nullptr;
    return std::realloc(block, size == 0 ? 1 : size);
}

void release(void* block) {
    std::free(block);
}

} // namespace quorlap::platform
