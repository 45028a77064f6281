#include "platform/platform.h"
#include "platform/read_ahead.h"
#include "platform/unix/kernel.h"
#include "platform/unix/start_signals.h"

#include <cstring>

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

// What exec answers when the file is not there, and when it may not be
// executed: only these let the search go on and the fallback be tried. A
// script whose interpreter is missing is answered as missing too. Anything
// else, a file that is not a program among them, means nothing is run.
bool missing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

bool refused(int error) {
    return error == EACCES || error == EPERM;
}

// While the command runs, the keyboard's interrupt and quit reach it and
// not this program, which waits and then goes on.
struct SignalsAroundCommand {
    kernel::SignalAction interrupt{};
    kernel::SignalAction quit{};

    void ignore() {
        const kernel::SignalAction ignored = kernel::signal_action(kernel::ignore_action);
        kernel::set_signal_action(kernel::interrupt_signal, &ignored, &interrupt);
        kernel::set_signal_action(kernel::quit_signal, &ignored, &quit);
    }

    void restore() const {
        kernel::set_signal_action(kernel::interrupt_signal, &interrupt, nullptr);
        kernel::set_signal_action(kernel::quit_signal, &quit, nullptr);
    }
};

// The command gets the keyboard's signals ignored only if this program had
// them so before the pause.
void give_saved_actions(const SignalsAroundCommand& around) {
    unix_like::ignore_or_default(kernel::interrupt_signal,
                                 around.interrupt.handler == kernel::ignore_action);
    unix_like::ignore_or_default(kernel::quit_signal, around.quit.handler == kernel::ignore_action);
}

// One interpreter to start, with the arguments "-c" and the text: a name
// with a slash is used as given, a bare one is looked for in the
// directories of search_path.
struct Launch {
    const char* interpreter;
    const char* search_path; // nullptr for a name with a slash
    char* const* arguments;
    char* const* environment;
};

// What the child shares with the parent: exec's answer, where the child
// leaves it (a successful exec leaves it 0), in a page that fork shares, so
// that no descriptor is needed for it (a parent may have none to spare),
// and that the child's memory reaches whether or not the child runs on a
// copy of it, as under a user-mode emulator. The child composes the file
// names to try there too and not on its stack: it runs on what the parent's
// stack limit leaves, which may be a few KiB.
struct ChildShare {
    volatile int answer;
    char file[longest_path];
};

// The bare name in one directory of the search path; an empty entry is the
// current directory. False when the path would not fit.
bool compose(const char* directory, std::size_t directory_length, const char* name,
             char (&file)[longest_path]) {
    std::size_t name_length = std::strlen(name);
    if (directory_length + 1 + name_length >= sizeof file) return false;
    std::size_t at = 0;
    if (directory_length == 0) {
        file[at++] = '.';
    } else {
        std::memcpy(file, directory, directory_length);
        at = directory_length;
    }
    file[at++] = '/';
    std::memcpy(file + at, name, name_length + 1);
    return true;
}

// Runs in the child between fork and exec, so it allocates nothing and
// calls only what is safe there. Returns only when nothing was executed,
// with exec's answer. Along the search path, as the shell finds a program,
// the current directory is searched only where the path names it, so that a
// program planted there is not started by a bare name; a directory where
// the name is missing or refused is passed over, and so is one whose path
// would be too long; the search ends in "refused" if any refused it, else
// in "missing". Any other answer ends it at once.
int exec_interpreter(const Launch& launch, char (&file)[longest_path]) {
    if (launch.search_path == nullptr) {
        return kernel::error_of(
            kernel::execve(launch.interpreter, launch.arguments, launch.environment));
    }
    int outcome = ENOENT;
    for (const char* entry = launch.search_path;; ++entry) {
        const char* end = std::strchr(entry, ':');
        if (end == nullptr) end = entry + std::strlen(entry);
        if (compose(entry, static_cast<std::size_t>(end - entry), launch.interpreter, file)) {
            int error =
                kernel::error_of(kernel::execve(file, launch.arguments, launch.environment));
            if (refused(error)) {
                outcome = error;
            } else if (!missing(error)) {
                return error;
            }
        }
        if (*end == '\0') return outcome;
        entry = end;
    }
}

[[noreturn]] void become_interpreter(const Launch& launch, const SignalsAroundCommand& around,
                                     ChildShare* share) {
    give_saved_actions(around);
    unix_like::restore_start_signals();
    share->answer = exec_interpreter(launch, share->file);
    kernel::exit_group(127);
}

void wait_for(long child) {
    int status = 0;
    while (kernel::wait_for_child(child, &status) == -EINTR) {}
}

// Starts the interpreter and waits for it to end. Returns 0 when it ran,
// else what exec answered (or why no child could be made). The answer
// comes from the child itself, since a spawn under a user-mode emulator
// reports success whatever exec says.
int run_interpreter(const char* interpreter, const char* search_path, const char* text,
                    const char* const* environment, const SignalsAroundCommand& around) {
    char* const arguments[] = {const_cast<char*>(interpreter), const_cast<char*>("-c"),
                               const_cast<char*>(text), nullptr};
    const Launch launch{interpreter, search_path, arguments, const_cast<char* const*>(environment)};
    constexpr std::size_t size = sizeof(ChildShare);
    long mapped = kernel::map_memory(size, kernel::shared_anonymous);
    if (kernel::failed(mapped)) return kernel::error_of(mapped);
    auto* share = reinterpret_cast<ChildShare*>(mapped);
    share->answer = 0;
    long child = kernel::fork();
    int error = 0;
    if (kernel::failed(child)) {
        error = kernel::error_of(child);
    } else {
        if (child == 0) become_interpreter(launch, around, share);
        wait_for(child);
        error = share->answer;
    }
    kernel::unmap_memory(reinterpret_cast<void*>(mapped), size);
    return error;
}

} // namespace

void run_command(const char* text, const char* const* environment) {
    if (text == nullptr) return;
    if (environment == nullptr) environment = no_variables;
    // The command shares standard input and must find it where the reads
    // left it.
    give_back_read_ahead();

    SignalsAroundCommand around;
    around.ignore();

    // The command's status, and a failure to start anything, change nothing.
    int error = ENOENT;
    const char* shell = variable(environment, "SHELL");
    if (is_named(shell)) {
        const char* search_path = nullptr;
        if (std::strchr(shell, '/') == nullptr) {
            search_path = variable(environment, "PATH");
            if (search_path == nullptr) search_path = default_search_path;
        }
        error = run_interpreter(shell, search_path, text, environment, around);
    }
    if (missing(error) || refused(error)) {
        run_interpreter(fallback_interpreter, nullptr, text, environment, around);
    }
    around.restore();
}

} // namespace quorlap::platform
