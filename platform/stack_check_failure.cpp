// What a function compiled with the stack protector calls when the guard
// below its return address no longer holds the value it stored there: its
// frame was overrun, and the return would go wherever the overrun says.
#include "platform/failed_check.h"

// The report's parts on this frame, not in a table of the data: the
// position-independent program would have to relocate such a table, the
// one write that its read-only range would otherwise never see.
extern "C" [[noreturn]] __attribute__((no_stack_protector)) void __stack_chk_fail() {
    const char* const parts[] = {"stack smashing detected: the run ends"};
    quorlap::platform::end_on_failed_check(parts, 1);
}
