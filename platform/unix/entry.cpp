// What comes first on Linux: the arguments as the kernel laid them out. The
// signal actions and mask the program was started with are kept for the
// pause's command by the calls that change them. Fatal signals keep their
// default action (the shell sees the signal); the floating-point traps get
// their handler, and SIGFPE is unblocked, when they are armed. The storage
// (an arena in the program's data, then mapped pages) needs no creating.
#include "platform/platform.h"
#include "platform/unix/process_arguments.h"

namespace quorlap::platform {

void enter_process(int argc, char** argv, ProcessStart start) {
    unix_like::keep_process_arguments(argc, argv);
    start();
    exit_process(0); // start never returns
}

} // namespace quorlap::platform
