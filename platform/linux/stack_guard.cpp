// The guard every processor's protected functions read from the variable
// __stack_chk_guard (x86-64 too, cmake/product-flags.cmake), and its
// setting at entry.
#include "platform/linux/stack_guard.h"

#include <cstdint>

extern "C" {
std::uintptr_t __stack_chk_guard = 0;
}

namespace quorlap::platform::start_up {

__attribute__((no_stack_protector)) void set_stack_guard(const unsigned char* random) {
    std::uintptr_t guard = 0;
    if (random != nullptr) __builtin_memcpy(&guard, random, sizeof guard);
    // With no random bytes from the kernel (it has given them since 2.6.29),
    // where the stack happens to lie still differs from run to run.
    if (random == nullptr) guard = reinterpret_cast<std::uintptr_t>(&guard) * 0x9E3779B97F4A7C15u;
    guard &= ~std::uintptr_t{0xFF};
    __stack_chk_guard = guard;
}

} // namespace quorlap::platform::start_up
