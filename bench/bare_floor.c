/* floor.c without any C library (x86-64 Linux, linked -nostdlib -static):
 * the same reads and the same one write, made as raw system calls from the
 * process's entry. What floor.c costs beyond this is the C library's own
 * start-up and exit. */
#include "transcript.h"

enum { sys_read = 0, sys_write = 1, sys_exit_group = 231, interrupted = -4 };

static long system_call3(long number, long first, long second, long third) {
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(first), "S"(second), "d"(third)
                     : "rcx", "r11", "memory");
    return result;
}

static void exit_group(int status) __attribute__((noreturn));
static void exit_group(int status) {
    system_call3(sys_exit_group, status, 0, 0);
    __builtin_unreachable();
}

/* Called from _start below with the stack aligned as a call expects. */
void bare_floor_main(void) __attribute__((noreturn, used));
void bare_floor_main(void) {
    char input[4096];
    long got;
    do {
        got = system_call3(sys_read, 0, (long)input, sizeof input);
    } while (got > 0 || got == interrupted);
    long put = system_call3(sys_write, 1, (long)transcript, sizeof transcript - 1);
    exit_group(put == (long)(sizeof transcript - 1) ? 0 : 1);
}

__asm__(".text\n"
        ".globl _start\n"
        "_start:\n"
        "    xor %ebp, %ebp\n"
        "    and $-16, %rsp\n"
        "    call bare_floor_main\n"
        "    hlt\n");
