// Linux on 64-bit RISC-V: the system-call instruction, the kernel's signal
// action, the return from a handler and the process entry. The calls
// themselves are kernel.h's, written once over system_call; kernel.cpp
// hands every action to name_signal_return, and program_start.cpp decodes
// the stack that _start hands it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::kernel::arch {

inline long system_call(long number, long first = 0, long second = 0, long third = 0) {
    register long a7 __asm__("a7") = number;
    register long a0 __asm__("a0") = first;
    register long a1 __asm__("a1") = second;
    register long a2 __asm__("a2") = third;
    __asm__ volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2) : "memory");
    return a0;
}

inline long system_call(long number, long first, long second, long third, long fourth, long fifth,
                        long sixth) {
    register long a7 __asm__("a7") = number;
    register long a0 __asm__("a0") = first;
    register long a1 __asm__("a1") = second;
    register long a2 __asm__("a2") = third;
    register long a3 __asm__("a3") = fourth;
    register long a4 __asm__("a4") = fifth;
    register long a5 __asm__("a5") = sixth;
    __asm__ volatile("ecall"
                     : "+r"(a0)
                     : "r"(a7), "r"(a1), "r"(a2), "r"(a3), "r"(a4), "r"(a5)
                     : "memory");
    return a0;
}

// The one relocation the position-independent program applies to itself
// (R_RISCV_RELATIVE).
inline constexpr unsigned long relative_relocation = 3;

// The kernel's sigaction: the handler, its flags and the mask, one 64-bit
// word, with no restorer. qemu's user-mode emulator (7.2, Debian 12's)
// reads and writes a restorer before the mask all the same, as on other
// processors, and so takes its mask from the word after the kernel's: that
// word is kept equal to the mask, so that both take the same mask and
// neither reads or writes past the end of the action.
struct SignalAction {
    std::uintptr_t handler;
    unsigned long flags;
    std::uint64_t mask;
    std::uint64_t emulator_mask;
};

// A handler returns through the kernel's own trampoline (the vDSO's), or
// the emulator's: the action has no place to name one, and the trampoline
// given goes unused.
inline void name_signal_return(SignalAction& action, void (*)()) {
    action.emulator_mask = action.mask;
}

// No register stack, so no stack fault.
inline bool is_stack_fault(const void*) {
    return false;
}

} // namespace quorlap::platform::kernel::arch

// What an action would name: the rt_sigreturn call. The kernel never
// returns here, since no action can name it.
#define QUORLAP_SIGNAL_RETURN_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl quorlap_signal_return\n"                                                               \
    ".type quorlap_signal_return,@function\n"                                                      \
    "quorlap_signal_return:\n"                                                                     \
    "    li a7, " QUORLAP_SIGNAL_RETURN_NUMBER "\n"                                                \
    "    ecall\n"                                                                                  \
    "    ebreak\n"

// The kernel starts the process with the stack pointer at the initial
// stack, aligned for a call. gp is set first, before any code that the
// linker may have relaxed to gp-relative addresses runs;
// quorlap_start_process gets the stack and never returns.
#define QUORLAP_PROCESS_ENTRY_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl _start\n"                                                                              \
    ".type _start,@function\n"                                                                     \
    "_start:\n"                                                                                    \
    "    .option push\n"                                                                           \
    "    .option norelax\n"                                                                        \
    "    lla gp, __global_pointer$\n"                                                              \
    "    .option pop\n"                                                                            \
    "    li fp, 0\n"                                                                               \
    "    li ra, 0\n"                                                                               \
    "    mv a0, sp\n"                                                                              \
    "    call quorlap_start_process\n"                                                             \
    "    ebreak\n"
