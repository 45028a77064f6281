// Where the processor's protected functions read the guard (its arch
// header says), and its setting at entry.
#include "platform/linux/stack_guard.h"

#include "platform/linux/kernel.h"

#include <cstddef>
#include <cstdint>

// Read by the processors whose compilers keep the guard in a variable.
extern "C" {
std::uintptr_t __stack_chk_guard = 0;
}

namespace quorlap::platform::start_up {

namespace {
// For those that read it from the thread's control block, as a C library
// lays it out: the block's own address first, the guard at the offset the
// compiler reads. The program has one thread and no thread-local storage,
// so the block holds nothing else.
constexpr std::size_t block_words = kernel::arch::stack_guard_offset / sizeof(std::uintptr_t) + 1;
alignas(64) std::uintptr_t thread_block[block_words];
} // namespace

__attribute__((no_stack_protector)) void set_stack_guard(const unsigned char* random) {
    std::uintptr_t guard = 0;
    if (random != nullptr) __builtin_memcpy(&guard, random, sizeof guard);
    // With no random bytes from the kernel (it has given them since 2.6.29),
    // where the stack happens to lie still differs from run to run.
    if (random == nullptr) guard = reinterpret_cast<std::uintptr_t>(&guard) * 0x9E3779B97F4A7C15u;
    guard &= ~std::uintptr_t{0xFF};
    if constexpr (kernel::arch::stack_guard_in_thread_block) {
        thread_block[0] = reinterpret_cast<std::uintptr_t>(thread_block);
        thread_block[block_words - 1] = guard;
        kernel::arch::set_thread_block(thread_block);
    } else {
        __stack_chk_guard = guard;
    }
}

} // namespace quorlap::platform::start_up
