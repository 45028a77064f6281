// What a function compiled with the stack protector calls when the guard
// below its return address no longer holds the value it stored there: its
// frame was overrun, and the return would go wherever the overrun says.
#include "platform/failed_check.h"

namespace {
const char* const smashed[] = {"stack smashing detected: the run ends"};
} // namespace

extern "C" [[noreturn]] __attribute__((no_stack_protector)) void __stack_chk_fail() {
    quorlap::platform::end_on_failed_check(smashed, 1);
}
