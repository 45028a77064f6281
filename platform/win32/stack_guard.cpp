// The stack protector's guard on Windows, a variable that the compiler's
// protected functions read, and its seeding at entry as the platform's own
// compilers seed their security cookie: the system time, the process and
// thread numbers, the tick count and the performance counter mixed, none
// of which a program started again sees the same.
#include "platform/win32/win32.h"

#include <cstdint>

extern "C" {
// A value of no meaning until the entry seeds it.
std::uintptr_t __stack_chk_guard = 0x2DDFA232u;
}

namespace quorlap::platform::win32 {

__attribute__((no_stack_protector)) void seed_stack_guard() {
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    std::uint64_t seed = (std::uint64_t{time.dwHighDateTime} << 32) ^ time.dwLowDateTime;
    seed ^= GetCurrentThreadId();
    seed ^= std::uint64_t{GetCurrentProcessId()} << 16;
    seed ^= std::uint64_t{GetTickCount()} << 24;
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    seed ^= static_cast<std::uint64_t>(counter.QuadPart) << 32 ^
            static_cast<std::uint64_t>(counter.QuadPart);
    // Where the stack lies differs from run to run too, the address space
    // being laid out at random.
    seed ^= reinterpret_cast<std::uintptr_t>(&counter);
#if UINTPTR_MAX > 0xFFFFFFFFu
    // The top 16 bits zero: no address a pointer could hold.
    std::uintptr_t guard = seed & 0x0000FFFFFFFFFFFFull;
#else
    auto guard = static_cast<std::uintptr_t>(seed ^ (seed >> 32));
#endif
    if (guard == 0) guard = 0x2DDFA232u;
    __stack_chk_guard = guard;
}

} // namespace quorlap::platform::win32
