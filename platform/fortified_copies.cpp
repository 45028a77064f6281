// What code built with _FORTIFY_SOURCE calls in place of a copy or a fill
// whose destination's size the compiler knows and cannot prove enough: the
// checked forms, which end the run instead of writing past the destination.
#include "platform/failed_check.h"

#include <cstddef>

extern "C" {
void* memcpy(void* destination, const void* source, std::size_t count);
void* memmove(void* destination, const void* source, std::size_t count);
void* memset(void* destination, int value, std::size_t count);
}

namespace {

void check_fits(std::size_t count, std::size_t room, const char* function) {
    if (count <= room) return;
    const char* const parts[] = {"buffer overflow detected in ", function, ": the run ends"};
    quorlap::platform::end_on_failed_check(parts, 3);
}

} // namespace

extern "C" {

void* __memcpy_chk(void* destination, const void* source, std::size_t count, std::size_t room) {
    check_fits(count, room, "memcpy");
    return memcpy(destination, source, count);
}

void* __memmove_chk(void* destination, const void* source, std::size_t count, std::size_t room) {
    check_fits(count, room, "memmove");
    return memmove(destination, source, count);
}

void* __memset_chk(void* destination, int value, std::size_t count, std::size_t room) {
    check_fits(count, room, "memset");
    return memset(destination, value, count);
}

} // extern "C"
