// Linux on x86-64: the system-call instruction, the kernel's signal action
// and the frame a handler is given, the return from a handler and the
// process entry. The calls themselves are kernel.h's, written once over
// system_call; kernel.cpp names the trampoline in every action, and
// program_start.cpp decodes the stack that _start hands it.
#pragma once

#include "platform/x86/x87.h"

#include <asm/sigcontext.h>
#include <cstddef>
#include <cstdint>

namespace quorlap::platform::kernel::arch {

inline long system_call(long number, long first = 0, long second = 0, long third = 0) {
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(first), "S"(second), "d"(third)
                     : "rcx", "r11", "memory");
    return result;
}

inline long system_call(long number, long first, long second, long third, long fourth, long fifth,
                        long sixth) {
    register long r10 __asm__("r10") = fourth;
    register long r8 __asm__("r8") = fifth;
    register long r9 __asm__("r9") = sixth;
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(first), "S"(second), "d"(third), "r"(r10), "r"(r8), "r"(r9)
                     : "rcx", "r11", "memory");
    return result;
}

// The one relocation the position-independent program applies to itself
// (R_X86_64_RELATIVE).
inline constexpr unsigned long relative_relocation = 8;

// The stack protector reads its guard from the variable __stack_chk_guard
// (-mstack-protector-guard=global, cmake/product-flags.cmake), not at
// %fs:0x28: the program then needs no thread block and no fs base.

// The kernel's sigaction: the handler, its flags, the restorer (the address
// the handler returns to) and the mask, one 64-bit word.
struct SignalAction {
    std::uintptr_t handler;
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
};

// The kernel returns from a handler to the address the action names, and
// only with SA_RESTORER: x86-64 has no other way back.
inline void name_signal_return(SignalAction& action, void (*trampoline)()) {
    action.flags |= 0x04000000; // SA_RESTORER
    action.restorer = trampoline;
}

// The processor's vector for x87 errors; SSE errors arrive on another one.
inline constexpr unsigned long x87_error_trap = 16;

// What the kernel hands a handler as its third argument, up to the
// registers saved with the fault.
struct SignalContext {
    unsigned long flags;
    void* link;
    void* stack_base;
    int stack_flags;
    std::size_t stack_size;
    sigcontext_64 machine;
};

// An invalid operation on the x87 may really be a misused register stack;
// the status word saved with the fault tells them apart.
inline bool is_stack_fault(const void* context) {
    const auto& machine = static_cast<const SignalContext*>(context)->machine;
    const auto* saved = reinterpret_cast<const _fpstate_64*>(machine.fpstate);
    return machine.trapno == x87_error_trap && saved != nullptr &&
           (saved->swd & x87::stack_fault_flag) != 0;
}

} // namespace quorlap::platform::kernel::arch

// The handler returns here through the rt_sigreturn call.
#define QUORLAP_SIGNAL_RETURN_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl quorlap_signal_return\n"                                                               \
    ".type quorlap_signal_return,@function\n"                                                      \
    "quorlap_signal_return:\n"                                                                     \
    "    mov $" QUORLAP_SIGNAL_RETURN_NUMBER ", %eax\n"                                            \
    "    syscall\n"                                                                                \
    "    hlt\n"

// The kernel starts the process with the stack pointer at the initial
// stack; quorlap_start_process gets it, with the stack aligned for a call,
// and never returns.
#define QUORLAP_PROCESS_ENTRY_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl _start\n"                                                                              \
    ".type _start,@function\n"                                                                     \
    "_start:\n"                                                                                    \
    "    xor %ebp, %ebp\n"                                                                         \
    "    mov %rsp, %rdi\n"                                                                         \
    "    and $-16, %rsp\n"                                                                         \
    "    call quorlap_start_process\n"                                                             \
    "    hlt\n"
