// The system calls that need a structure of the kernel's own, and the
// trampoline through which every signal handler returns.
#include "platform/linux/kernel.h"

#if defined(__NR_fstat)
#include <asm/stat.h>
#else
#include <linux/fcntl.h>
#include <linux/stat.h>
#endif

__asm__(QUORLAP_SIGNAL_RETURN_CODE);

extern "C" void quorlap_signal_return();

namespace quorlap::platform::kernel {

// fstat where the kernel has it; else statx, asked for the file type alone,
// of the descriptor itself (an empty path).
long file_mode(int fd, unsigned* mode) {
#if defined(__NR_fstat)
    struct stat status; // filled by the kernel; read only when it succeeds
    long result = system_call(__NR_fstat, fd, word(&status));
    if (result == 0) *mode = status.st_mode;
#else
    struct statx status; // filled by the kernel; read only when it succeeds
    long result =
        system_call(__NR_statx, fd, word(""), AT_EMPTY_PATH, STATX_TYPE, word(&status), 0);
    if (result == 0) *mode = status.stx_mode;
#endif
    return result;
}

long set_signal_action(int signal, const SignalAction* action, SignalAction* previous) {
    SignalAction given{};
    if (action != nullptr) {
        given = *action;
        arch::name_signal_return(given, quorlap_signal_return);
    }
    return system_call(__NR_rt_sigaction, signal, action != nullptr ? word(&given) : 0,
                       word(previous), static_cast<long>(sizeof(SignalSet)), 0, 0);
}

} // namespace quorlap::platform::kernel
