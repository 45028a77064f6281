/* peak_rss REPORT PROGRAM [ARGUMENT...]: runs PROGRAM on this process's
 * standard handles and writes "<peak resident kB> <exit status>" to REPORT.
 *
 * The peak is read from /proc at the program's exit stop, while its memory
 * still exists. The rusage maximum that wait4 returns would not do: it also
 * counts the memory of whatever process did the exec (the shell, python). */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

static long resident_peak_kb(pid_t pid) {
    char path[64];
    char line[256];
    long peak = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    if (status == NULL) return -1;
    while (fgets(line, sizeof line, status) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) peak = strtol(line + 6, NULL, 10);
    }
    fclose(status);
    return peak;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: peak_rss REPORT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    long peak = -1;
    int status = 0;
    /* The first stop is the exec; from there on only the exit is wanted. */
    if (waitpid(child, &status, 0) < 0 || !WIFSTOPPED(status)) return 2;
    ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, child, NULL, NULL);
    for (;;) {
        if (waitpid(child, &status, 0) < 0) return 2;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        int deliver = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = resident_peak_kb(child);
        } else if (WIFSTOPPED(status)) {
            deliver = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, child, NULL, (void*)(long)deliver);
    }
    FILE* report = fopen(argv[1], "w");
    if (report == NULL) return 2;
    fprintf(report, "%ld %d\n", peak,
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return fclose(report) == 0 ? 0 : 2;
}
