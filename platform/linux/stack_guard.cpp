// Where each processor's protected functions read the guard, and its
// setting at entry.
#include "platform/linux/stack_guard.h"

#include "platform/linux/kernel.h"

#include <cstddef>
#include <cstdint>

#if defined(__aarch64__)
// 64-bit Arm reads a variable of this name.
extern "C" {
std::uintptr_t __stack_chk_guard = 0;
}
#elif defined(__x86_64__)
namespace {
// x86-64 reads the guard 0x28 bytes into the thread's control block, at
// the fs segment's base, where a C library keeps it. The program has one
// thread and no thread-local storage, so its block holds that alone (and
// the block's own address first, as the layout has it).
struct ThreadBlock {
    const ThreadBlock* self;
    std::uintptr_t unused[4];
    std::uintptr_t stack_guard;
};
static_assert(offsetof(ThreadBlock, stack_guard) == 0x28);
alignas(64) ThreadBlock thread_block;
constexpr long set_fs_base = 0x1002; // ARCH_SET_FS
} // namespace
#else
#error "no stack guard for this processor"
#endif

namespace quorlap::platform::posix {

__attribute__((no_stack_protector)) void set_stack_guard(const unsigned char* random) {
    std::uintptr_t guard = 0;
    if (random != nullptr) __builtin_memcpy(&guard, random, sizeof guard);
    // With no random bytes from the kernel (it has given them since 2.6.29),
    // where the stack happens to lie still differs from run to run.
    if (random == nullptr) guard = reinterpret_cast<std::uintptr_t>(&guard) * 0x9E3779B97F4A7C15u;
    guard &= ~std::uintptr_t{0xFF};
#if defined(__aarch64__)
    __stack_chk_guard = guard;
#else
    thread_block.self = &thread_block;
    thread_block.stack_guard = guard;
    kernel::system_call(__NR_arch_prctl, set_fs_base, kernel::word(&thread_block));
#endif
}

} // namespace quorlap::platform::posix
