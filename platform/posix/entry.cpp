// The program's entry on POSIX. Nothing is set up around the run: fatal
// signals keep their default action (the shell sees the signal), the
// floating-point traps get their handler when they are armed, the heap is
// malloc's and needs no creating, and the platform family is fixed.
#include "platform/posix/process_arguments.h"
#include "runtime/process_entry.h"

int main(int argc, char** argv) {
    quorlap::platform::posix::keep_process_arguments(argc, argv);
    quorlap::runtime::process_entry();
}
