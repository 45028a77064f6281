// Linux on 64-bit Arm: the system-call instruction, the kernel's signal
// action, the return from a handler and the process entry. The calls
// themselves are kernel.h's, written once over system_call; kernel.cpp
// names the trampoline in every action, and program_start.cpp decodes the
// stack that _start hands it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::kernel::arch {

inline long system_call(long number, long first = 0, long second = 0, long third = 0) {
    register long x8 __asm__("x8") = number;
    register long x0 __asm__("x0") = first;
    register long x1 __asm__("x1") = second;
    register long x2 __asm__("x2") = third;
    __asm__ volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2) : "memory");
    return x0;
}

inline long system_call(long number, long first, long second, long third, long fourth, long fifth,
                        long sixth) {
    register long x8 __asm__("x8") = number;
    register long x0 __asm__("x0") = first;
    register long x1 __asm__("x1") = second;
    register long x2 __asm__("x2") = third;
    register long x3 __asm__("x3") = fourth;
    register long x4 __asm__("x4") = fifth;
    register long x5 __asm__("x5") = sixth;
    __asm__ volatile("svc #0"
                     : "+r"(x0)
                     : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
                     : "memory");
    return x0;
}

// The one relocation the position-independent program applies to itself
// (R_AARCH64_RELATIVE).
inline constexpr unsigned long relative_relocation = 1027;

// The kernel's sigaction: the handler, its flags, the restorer (the address
// the handler returns to) and the mask, one 64-bit word.
struct SignalAction {
    std::uintptr_t handler;
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
};

// The handler returns through the trampoline the action names, the same
// way on the kernel and under an emulator, whatever trampoline either has.
inline void name_signal_return(SignalAction& action, void (*trampoline)()) {
    action.flags |= 0x04000000; // SA_RESTORER
    action.restorer = trampoline;
}

// No register stack, so no stack fault.
inline bool is_stack_fault(const void*) {
    return false;
}

} // namespace quorlap::platform::kernel::arch

// The handler returns here through the rt_sigreturn call.
#define QUORLAP_SIGNAL_RETURN_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl quorlap_signal_return\n"                                                               \
    ".type quorlap_signal_return,%function\n"                                                      \
    "quorlap_signal_return:\n"                                                                     \
    "    mov x8, #" QUORLAP_SIGNAL_RETURN_NUMBER "\n"                                              \
    "    svc #0\n"                                                                                 \
    "    brk #0\n"

// The kernel starts the process with the stack pointer at the initial
// stack; quorlap_start_process gets it and never returns.
#define QUORLAP_PROCESS_ENTRY_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl _start\n"                                                                              \
    ".type _start,%function\n"                                                                     \
    "_start:\n"                                                                                    \
    "    mov x29, #0\n"                                                                            \
    "    mov x30, #0\n"                                                                            \
    "    mov x0, sp\n"                                                                             \
    "    bl quorlap_start_process\n"                                                               \
    "    brk #0\n"
