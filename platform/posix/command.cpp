#include "platform/platform.h"
#include "platform/posix/read_ahead.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace quorlap::platform {
namespace {

constexpr const char* fallback_interpreter = "/bin/sh";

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

// SHELL is the user's own choice and is used as given (a relative name is
// relative to the current directory, as a program name without a directory
// part is where the interpreter variable comes from). Only the fallback,
// which nobody chose, is a fixed absolute path.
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

// Returns 0 with the child's id, or the error that kept it from starting.
int start(const char* interpreter, const char* text, const char* const* environment, pid_t& child) {
    posix_spawnattr_t attributes;
    int error = posix_spawnattr_init(&attributes);
    if (error != 0) return error;
    // SIGPIPE is ignored here so that writes fail instead; the command must
    // get the usual behaviour back, as an ignored signal survives exec.
    sigset_t restored;
    sigemptyset(&restored);
    sigaddset(&restored, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &restored);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char* const arguments[] = {const_cast<char*>(interpreter), const_cast<char*>("-c"),
                               const_cast<char*>(text), nullptr};
    // Standard handles are inherited: nothing is closed or redirected.
    error = posix_spawn(&child, interpreter, nullptr, &attributes, arguments,
                        const_cast<char* const*>(environment));
    posix_spawnattr_destroy(&attributes);
    return error;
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
    posix::give_back_read_ahead();

    pid_t child = 0;
    int error = ENOENT;
    const char* shell = variable(environment, "SHELL");
    if (is_named(shell)) error = start(shell, text, environment, child);
    if (error != 0 && missing_or_refused(error)) {
        error = start(fallback_interpreter, text, environment, child);
    }
    // The command's status, and a failure to start anything, change nothing.
    if (error == 0) wait_for(child);
}

} // namespace quorlap::platform
