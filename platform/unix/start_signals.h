// The actions the process was started with for the signals whose action
// the program sets for itself (its own writes' SIGPIPE and SIGXFSZ, the
// floating-point traps' SIGFPE), and the signal mask it was started with
// (the traps unblock SIGFPE), kept so that a command run at the pause
// starts with them and not with the program's.
#pragma once

namespace quorlap::platform::unix_like {

// Called once on entry, before anything changes an action.
void keep_start_signals();

// Sets those signals back to their kept actions: ignored stays ignored, any
// other is the default, as a handler would not survive an exec anyway; and
// the mask back to the kept one.
// Safe between fork and exec. Before keep_start_signals has run, every one
// is set to the default.
void restore_start_signals();

// Sets signal to be ignored, or to its default action. Safe between fork
// and exec.
void ignore_or_default(int signal, bool ignored);

} // namespace quorlap::platform::unix_like
