/* bare_floor.c with quorlap's own system calls (x86-64 Linux, linked
 * -nostdlib -static): the hardening's read-only page, the signal
 * actions and mask of its start-up, the look at the standard handles, then the transcript written
 * as quorlap writes it, each record and each CR LF owed apart, and the one read of the answers
 * after the radius prompt. What quorlap costs beyond this is its own work
 * between the calls. */
#include "transcript.h"

enum {
    sys_read = 0,
    sys_write = 1,
    sys_fstat = 5,
    sys_rt_sigaction = 13,
    sys_rt_sigprocmask = 14,
    sys_ioctl = 16,
    sys_mprotect = 10,
    protection_read = 1,
    sys_exit_group = 231,
    sig_fpe = 8,
    sig_pipe = 13,
    sig_xfsz = 25,
    sig_unblock = 1,
    tcgets = 0x5401,
    file_type_mask = 0170000,
    character_device = 0020000,
    sa_siginfo = 4,
    sa_restorer = 0x04000000,
};

/* The kernel's sigaction: handler, flags, restorer, mask. */
struct action {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)(void);
    unsigned long mask;
};

static long system_call4(long number, long first, long second, long third, long fourth) {
    long result;
    register long r10 __asm__("r10") = fourth;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(first), "S"(second), "d"(third), "r"(r10)
                     : "rcx", "r11", "memory");
    return result;
}

static void exit_group(int status) __attribute__((noreturn));
static void exit_group(int status) {
    system_call4(sys_exit_group, status, 0, 0, 0);
    __builtin_unreachable();
}

void floor_return(void);
__asm__(".text\n"
        "floor_return:\n"
        "    mov $15, %eax\n" /* rt_sigreturn */
        "    syscall\n");

static void floor_trap(int signal) {
    (void)signal;
}

static void set_action(int signal, void (*handler)(int), unsigned long flags, struct action* old) {
    struct action wanted = {handler, flags | sa_restorer, floor_return, 0};
    system_call4(sys_rt_sigaction, signal, (long)&wanted, (long)old, sizeof wanted.mask);
}

/* fstat's mode, and for a character device the terminal question. */
static void look_at(int handle) {
    unsigned long status[18];
    char terminal[64];
    system_call4(sys_fstat, handle, (long)status, 0, 0);
    unsigned mode = (unsigned)(status[3] & 0xFFFFFFFFu);
    if ((mode & file_type_mask) == character_device) {
        system_call4(sys_ioctl, handle, tcgets, (long)terminal, 0);
    }
}

/* The page quorlap makes read-only once relocated. */
static char read_only_page[4096] __attribute__((aligned(4096)));

void syscall_floor_main(void) __attribute__((noreturn, used));
void syscall_floor_main(void) {
    system_call4(sys_mprotect, (long)read_only_page, sizeof read_only_page, protection_read, 0);
    struct action old_pipe, old_file_size, old_trap;
    unsigned long old_mask = 0;
    unsigned long trap_mask = 1ul << (sig_fpe - 1);
    set_action(sig_pipe, (void (*)(int))1, 0, &old_pipe);
    set_action(sig_xfsz, (void (*)(int))1, 0, &old_file_size);
    for (int handle = 0; handle < 3; ++handle) look_at(handle);
    set_action(sig_fpe, floor_trap, sa_siginfo, &old_trap);
    system_call4(sys_rt_sigprocmask, sig_unblock, (long)&trap_mask, (long)&old_mask,
                 sizeof trap_mask);

    /* The lengths of quorlap's writes in order, read off strace: a record,
     * then the CR LF owed to it (the blank line's record writes only that).
     * The answers are read after the radius prompt, the tenth write. */
    static const short writes[] = {8, 2,  34, 2,  2, 71, 2, 56, 2, 49, 2, 29, 2, 57, 2, 38, 2, 42,
                                   2, 57, 2,  34, 2, 38, 2, 57, 2, 32, 2, 57, 2, 36, 2, 37, 2, 41,
                                   2, 57, 2,  31, 2, 37, 2, 37, 2, 57, 2, 31, 2, 67, 2};
    enum { write_count = sizeof writes / sizeof writes[0], read_after = 10 };
    const char* piece = transcript;
    int status = 0;
    for (int k = 0; k < write_count; ++k) {
        if (system_call4(sys_write, 1, (long)piece, writes[k], 0) != writes[k]) status = 1;
        piece += writes[k];
        if (k + 1 == read_after) {
            char input[132];
            system_call4(sys_read, 0, (long)input, sizeof input, 0);
        }
    }
    /* The lengths must cover the transcript exactly. */
    if (piece != transcript + sizeof transcript - 1) status = 1;
    exit_group(status);
}

/* Called from _start below with the stack aligned as a call expects. */
__asm__(".text\n"
        ".globl _start\n"
        "_start:\n"
        "    xor %ebp, %ebp\n"
        "    and $-16, %rsp\n"
        "    call syscall_floor_main\n"
        "    hlt\n");
