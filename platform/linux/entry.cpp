// Nothing is set up around the run on POSIX: fatal signals keep their
// default action (the shell sees the signal), the floating-point traps get
// their handler when they are armed, the heap is malloc's and needs no
// creating, and the platform family is fixed.
#include "platform/linux/process_arguments.h"
#include "platform/linux/start_signals.h"
#include "platform/platform.h"

namespace quorlap::platform {

void enter_process(int argc, char** argv, ProcessStart start) {
    posix::keep_start_signals();
    posix::keep_process_arguments(argc, argv);
    start();
    exit_process(0); // start never returns
}

} // namespace quorlap::platform
