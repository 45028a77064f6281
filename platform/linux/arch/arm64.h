// 64-bit Arm: the system-call instruction, the return from a signal
// handler and the process entry. Everything else about the kernel is
// written once, in kernel.cpp and program_start.cpp.
#pragma once

namespace quorlap::platform::kernel::arch {

// The one relocation the position-independent program applies to itself
// (R_AARCH64_RELATIVE).
inline constexpr unsigned long relative_relocation = 1027;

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

} // namespace quorlap::platform::kernel::arch

// The handler returns here through the rt_sigreturn call (139), the same
// way on the kernel and under an emulator, whatever trampoline either has.
#define QUORLAP_SIGNAL_RETURN_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl quorlap_signal_return\n"                                                               \
    ".type quorlap_signal_return,%function\n"                                                      \
    "quorlap_signal_return:\n"                                                                     \
    "    mov x8, #139\n"                                                                           \
    "    svc #0\n"                                                                                 \
    "    brk #0\n"

// The kernel starts the process with the argument count at the stack
// pointer, the arguments, a null, the environment and a null above it.
// x19 keeps that place across the call that sets the run up; main gets the
// count and the arguments, and its result ends the process.
#define QUORLAP_PROCESS_ENTRY_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl _start\n"                                                                              \
    ".type _start,%function\n"                                                                     \
    "_start:\n"                                                                                    \
    "    mov x29, #0\n"                                                                            \
    "    mov x30, #0\n"                                                                            \
    "    mov x19, sp\n"                                                                            \
    "    mov x0, sp\n"                                                                             \
    "    bl quorlap_start_up\n"                                                                    \
    "    ldr w0, [x19]\n"                                                                          \
    "    add x1, x19, #8\n"                                                                        \
    "    bl main\n"                                                                                \
    "    bl quorlap_end_process\n"                                                                 \
    "    brk #0\n"
