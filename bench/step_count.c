/* step_count REPORT [FUNCTION=ADDRESS...] -- PROGRAM [ARGUMENT...]: runs
 * PROGRAM on this process's standard handles one instruction at a time
 * under ptrace, and writes to REPORT the instructions it executed in user
 * space, the system calls it made (the execve that started it included) and
 * its exit status:
 *
 *   instructions 19311
 *   system_calls 67
 *   status 0
 *
 * then, for each FUNCTION given (its address as the program's symbol table
 * has it, in hexadecimal), the calls made to it from outside it and the
 * instructions of those calls, everything they called included:
 *
 *   function write_end 25 8143
 *
 * This machine has no performance counters, and valgrind changes the start-up
 * of a program that carries its own, so instructions are counted here: one
 * single-step stop each, a repeated string instruction once for each of its
 * rounds. x86-64 only. */
#define _GNU_SOURCE
#include <elf.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#if !defined(__x86_64__)
#error "step_count counts x86-64 programs"
#endif

enum { max_functions = 64 };

struct function {
    const char* name;
    uint64_t address; /* where it lies in the running process */
    long calls;
    long instructions;
};

static struct function functions[max_functions];
static int function_count;

/* The entry point the program's file names, against which the kernel's
 * AT_ENTRY shows how far a position-independent program was moved. */
static int file_entry(const char* path, uint64_t* entry) {
    Elf64_Ehdr header;
    FILE* file = fopen(path, "rb");
    if (file == NULL) return -1;
    size_t got = fread(&header, sizeof header, 1, file);
    fclose(file);
    if (got != 1 || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return -1;
    *entry = header.e_entry;
    return 0;
}

static int loaded_entry(pid_t pid, uint64_t* entry) {
    char path[64];
    uint64_t pair[2];
    snprintf(path, sizeof path, "/proc/%d/auxv", (int)pid);
    FILE* auxv = fopen(path, "rb");
    if (auxv == NULL) return -1;
    int found = -1;
    while (fread(pair, sizeof pair, 1, auxv) == 1 && pair[0] != AT_NULL) {
        if (pair[0] == AT_ENTRY) {
            *entry = pair[1];
            found = 0;
        }
    }
    fclose(auxv);
    return found;
}

static int parse_functions(char** argv, int first, int last) {
    for (int i = first; i < last; ++i) {
        char* equals = strchr(argv[i], '=');
        if (equals == NULL || function_count == max_functions) return -1;
        *equals = '\0';
        functions[function_count].name = argv[i];
        functions[function_count].address = strtoull(equals + 1, NULL, 16);
        ++function_count;
    }
    return 0;
}

/* The functions being counted, outermost first: each entered at its
 * address, and left once the stack pointer rises above the slot of the
 * return address its call pushed. An instruction counts for every function
 * on the way to it; a call of a function from within itself is no new call. */
static struct {
    struct function* function;
    uint64_t stack;
} active[max_functions];
static int active_count;

static void attribute(const struct user_regs_struct* registers) {
    while (active_count > 0 && registers->rsp > active[active_count - 1].stack) --active_count;
    for (int i = 0; i < function_count; ++i) {
        if (functions[i].address != registers->rip) continue;
        int inside = 0;
        for (int k = 0; k < active_count; ++k) inside |= active[k].function == &functions[i];
        if (!inside) {
            active[active_count].function = &functions[i];
            active[active_count].stack = registers->rsp;
            ++active_count;
            ++functions[i].calls;
        }
    }
    for (int k = 0; k < active_count; ++k) ++active[k].function->instructions;
}

int main(int argc, char** argv) {
    int separator = 2;
    while (separator < argc && strcmp(argv[separator], "--") != 0) ++separator;
    if (argc < 2 || separator + 1 >= argc || parse_functions(argv, 2, separator) != 0) {
        fprintf(stderr,
                "usage: step_count REPORT [FUNCTION=ADDRESS...] -- PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    char* const* program = argv + separator + 1;
    uint64_t linked_entry = 0;
    if (file_entry(program[0], &linked_entry) != 0) {
        fprintf(stderr, "step_count: %s is no ELF file\n", program[0]);
        return 2;
    }
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execv(program[0], program);
        _exit(127);
    }
    int status = 0;
    /* The first stop is the exec's: the next instruction is the entry's. */
    if (waitpid(child, &status, 0) < 0 || !WIFSTOPPED(status)) return 2;
    uint64_t entry = 0;
    if (loaded_entry(child, &entry) != 0) return 2;
    for (int i = 0; i < function_count; ++i) functions[i].address += entry - linked_entry;

    long instructions = 0;
    long system_calls = 1; /* the execve that started it */
    int deliver = 0;
    for (;;) {
        struct user_regs_struct registers;
        if (ptrace(PTRACE_GETREGS, child, NULL, &registers) != 0) return 2;
        /* A step that delivers a signal stops at the handler's first
         * instruction without executing any. */
        if (deliver == 0) {
            attribute(&registers);
            /* 0F 05 is syscall; the word is read little-endian. */
            long word = ptrace(PTRACE_PEEKTEXT, child, (void*)registers.rip, NULL);
            if ((word & 0xFFFF) == 0x050F) ++system_calls;
            ++instructions;
        }
        if (ptrace(PTRACE_SINGLESTEP, child, NULL, (void*)(long)deliver) != 0) return 2;
        if (waitpid(child, &status, 0) < 0) return 2;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        /* A signal of the program's own, such as a trap's SIGFPE, goes on to
         * it with the next step: the instruction that raised it did not
         * complete, and runs again when the handler returns. */
        deliver = WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP ? WSTOPSIG(status) : 0;
        if (deliver != 0) {
            --instructions;
            for (int k = 0; k < active_count; ++k) --active[k].function->instructions;
        }
    }
    FILE* report = fopen(argv[1], "w");
    if (report == NULL) return 2;
    fprintf(report, "instructions %ld\nsystem_calls %ld\nstatus %d\n", instructions, system_calls,
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    for (int i = 0; i < function_count; ++i) {
        fprintf(report, "function %s %ld %ld\n", functions[i].name, functions[i].calls,
                functions[i].instructions);
    }
    return fclose(report) == 0 ? 0 : 2;
}
