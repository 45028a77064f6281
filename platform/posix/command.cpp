#include "platform/platform.h"
#include "platform/read_ahead.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorlap::platform {
namespace {

constexpr const char* fallback_interpreter = "/bin/sh";
// Where a name is looked for when PATH is not set at all.
constexpr const char* default_search_path = "/bin:/usr/bin";
constexpr std::size_t longest_path = 4096;

const char* const no_variables[] = {nullptr};

const char* variable(const char* const* environment, const char* name) {
    std::size_t length = std::strlen(name);
    for (; *environment != nullptr; ++environment) {
        const char* entry = *environment;
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') {
            return entry + length + 1;
        }
    }
    return nullptr;
}

bool is_named(const char* name) {
    return name != nullptr && name[0] != '\0';
}

// The errors for which the fallback interpreter is tried: the program is not
// there, or it may not be executed.
bool missing_or_refused(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case EACCES:
    case EPERM:
    case ENOEXEC:
        return true;
    default:
        return false;
    }
}

// While the command runs, the keyboard's interrupt and quit reach it and
// not this program, which waits and then goes on; the command gets back
// the actions the program had for them before. SIGPIPE and SIGXFSZ, which
// the program ignores for its own writes, are the command's to take.
struct SignalsAroundCommand {
    struct sigaction interrupt {};
    struct sigaction quit {};

    void ignore() {
        struct sigaction ignored {};
        ignored.sa_handler = SIG_IGN;
        sigemptyset(&ignored.sa_mask);
        sigaction(SIGINT, &ignored, &interrupt);
        sigaction(SIGQUIT, &ignored, &quit);
    }

    void restore() const {
        sigaction(SIGINT, &interrupt, nullptr);
        sigaction(SIGQUIT, &quit, nullptr);
    }

    // An action ignored before the pause stays ignored in the command; a
    // handler does not survive the exec, so it becomes the default too.
    sigset_t defaults_for_command() const {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        sigaddset(&set, SIGXFSZ);
        if (interrupt.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
        if (quit.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
        return set;
    }
};

// What exec would refuse the file for, told before the spawn: under a
// user-mode emulator the spawn succeeds whatever the file, and the failed
// exec comes back only as the child's status.
int refusal(const char* file) {
    struct stat info {};
    if (stat(file, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EACCES;
    if (faccessat(AT_FDCWD, file, X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// Returns 0 with the child's id, or the error that kept it from starting.
int start_file(const char* file, const char* interpreter, const char* text,
               const char* const* environment, const sigset_t& defaults, pid_t& child) {
    int error = refusal(file);
    if (error != 0) return error;
    posix_spawnattr_t attributes;
    error = posix_spawnattr_init(&attributes);
    if (error != 0) return error;
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char* const arguments[] = {const_cast<char*>(interpreter), const_cast<char*>("-c"),
                               const_cast<char*>(text), nullptr};
    // Standard handles are inherited: nothing is closed or redirected.
    error = posix_spawn(&child, file, nullptr, &attributes, arguments,
                        const_cast<char* const*>(environment));
    posix_spawnattr_destroy(&attributes);
    return error;
}

// A name with a slash is used as given. One without is looked for in the
// directories of PATH, in order, as the shell would find it: the current
// directory only where PATH names it (an empty entry or "."), so that a
// program planted there is not started by a bare name. A directory where
// the name is missing or refused is passed over, as is one whose path would
// be too long; the search ends in "refused" if any refused it, else in
// "missing".
int start(const char* interpreter, const char* text, const char* const* environment,
          const sigset_t& defaults, pid_t& child) {
    if (std::strchr(interpreter, '/') != nullptr) {
        return start_file(interpreter, interpreter, text, environment, defaults, child);
    }
    const char* path = variable(environment, "PATH");
    if (path == nullptr) path = default_search_path;
    std::size_t name_length = std::strlen(interpreter);
    int outcome = ENOENT;
    for (const char* entry = path;; ++entry) {
        const char* end = std::strchr(entry, ':');
        if (end == nullptr) end = entry + std::strlen(entry);
        auto directory_length = static_cast<std::size_t>(end - entry);
        char file[longest_path];
        if (directory_length + 1 + name_length < sizeof file) {
            std::size_t at = 0;
            if (directory_length == 0) {
                file[at++] = '.';
            } else {
                std::memcpy(file, entry, directory_length);
                at = directory_length;
            }
            file[at++] = '/';
            std::memcpy(file + at, interpreter, name_length + 1);
            int error = start_file(file, interpreter, text, environment, defaults, child);
            if (error == 0) return 0;
            if (error == EACCES || error == EPERM) {
                outcome = error;
            } else if (!missing_or_refused(error)) {
                return error;
            }
        }
        if (*end == '\0') return outcome;
        entry = end;
    }
}

void wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

} // namespace

void run_command(const char* text, const char* const* environment) {
    if (text == nullptr) return;
    if (environment == nullptr) environment = no_variables;
    // The command shares standard input and must find it where the reads
    // left it.
    give_back_read_ahead();

    SignalsAroundCommand signals;
    signals.ignore();
    sigset_t defaults = signals.defaults_for_command();

    pid_t child = 0;
    int error = ENOENT;
    const char* shell = variable(environment, "SHELL");
    if (is_named(shell)) error = start(shell, text, environment, defaults, child);
    if (error != 0 && missing_or_refused(error)) {
        error = start(fallback_interpreter, text, environment, defaults, child);
    }
    // The command's status, and a failure to start anything, change nothing.
    if (error == 0) wait_for(child);
    signals.restore();
}

} // namespace quorlap::platform
