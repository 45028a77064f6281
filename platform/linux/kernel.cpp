// The system calls that need a structure of the kernel's own, and the
// trampoline through which every signal handler returns.
#include "platform/linux/kernel.h"

#include <asm/stat.h>

__asm__(QUORLAP_SIGNAL_RETURN_CODE);

extern "C" void quorlap_signal_return();

namespace quorlap::platform::kernel {

long file_mode(int fd, unsigned* mode) {
    struct stat status; // filled by the kernel; read only when it succeeds
    long result = system_call(__NR_fstat, fd, word(&status));
    if (result == 0) *mode = status.st_mode;
    return result;
}

long set_signal_action(int signal, const SignalAction* action, SignalAction* previous) {
    SignalAction given{};
    if (action != nullptr) {
        given = *action;
        given.flags |= names_restorer;
        given.restorer = quorlap_signal_return;
    }
    return system_call(__NR_rt_sigaction, signal, action != nullptr ? word(&given) : 0,
                       word(previous), static_cast<long>(sizeof(SignalSet)), 0, 0);
}

} // namespace quorlap::platform::kernel
