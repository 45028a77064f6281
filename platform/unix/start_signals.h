// The actions the process was started with for the signals whose action
// the program sets for itself (its own writes' SIGPIPE and SIGXFSZ, the
// floating-point traps' SIGFPE), and the signal mask it was started with
// (the traps unblock SIGFPE), kept so that a command run at the pause
// starts with them and not with the program's. Each is taken from the call
// that first changes it, which returns the one before.
#pragma once

#include <cstdint>

namespace quorlap::platform::unix_like {

// Sets one of those signals' action, as kernel::signal_action(handler,
// flags) gives it; the first time, the one it replaces is kept. The
// kernel's answer.
long set_kept_signal_action(int signal, std::uintptr_t handler, unsigned long flags = 0);

// Changes the signal mask as kernel::signal_mask does with the set (signal
// n at bit n - 1); the first time, the mask it replaces is kept.
long change_kept_signal_mask(int how, std::uint64_t set);

// Sets the signals the program has changed back to their kept actions:
// ignored stays ignored, any other is the default, as a handler would not
// survive an exec anyway; and the mask back to the kept one, if it was
// changed. What the program never changed it leaves as it is: as it was at
// the start. Safe between fork and exec.
void restore_start_signals();

// Forgets what was kept, so that the next change keeps afresh: for a host
// that starts the run-time more than once in one process.
void forget_start_signals();

// Sets signal to be ignored, or to its default action. Safe between fork
// and exec.
void ignore_or_default(int signal, bool ignored);

} // namespace quorlap::platform::unix_like
