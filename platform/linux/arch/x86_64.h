// x86-64: the system-call instruction, the return from a signal handler
// and the process entry. Everything else about the kernel is written once,
// in kernel.cpp and program_start.cpp.
#pragma once

namespace quorlap::platform::kernel::arch {

// The one relocation the position-independent program applies to itself
// (R_X86_64_RELATIVE).
inline constexpr unsigned long relative_relocation = 8;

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

} // namespace quorlap::platform::kernel::arch

// The kernel returns from a handler to the address the action names, which
// must make the rt_sigreturn call (15): x86-64 has no other way back.
#define QUORLAP_SIGNAL_RETURN_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl quorlap_signal_return\n"                                                               \
    ".type quorlap_signal_return,@function\n"                                                      \
    "quorlap_signal_return:\n"                                                                     \
    "    mov $15, %eax\n"                                                                          \
    "    syscall\n"                                                                                \
    "    hlt\n"

// The kernel starts the process with the argument count at the stack
// pointer, the arguments, a null, the environment and a null above it.
// rbx keeps that place across the call that sets the run up; main gets the
// count and the arguments, and its result ends the process.
#define QUORLAP_PROCESS_ENTRY_CODE                                                                 \
    ".text\n"                                                                                      \
    ".globl _start\n"                                                                              \
    ".type _start,@function\n"                                                                     \
    "_start:\n"                                                                                    \
    "    xor %ebp, %ebp\n"                                                                         \
    "    mov %rsp, %rbx\n"                                                                         \
    "    and $-16, %rsp\n"                                                                         \
    "    mov %rbx, %rdi\n"                                                                         \
    "    call quorlap_start_up\n"                                                                  \
    "    mov (%rbx), %edi\n"                                                                       \
    "    lea 8(%rbx), %rsi\n"                                                                      \
    "    call main\n"                                                                              \
    "    mov %eax, %edi\n"                                                                         \
    "    call quorlap_end_process\n"                                                               \
    "    hlt\n"
