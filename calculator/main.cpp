// The program's main: the platform's entry, then start-up with the
// calculator as the main program.
#include "calculator/quorlap.h"
#include "platform/platform.h"
#include "startup/process_entry.h"

#if defined(_WIN32)
// The Windows program is linked without the C run-time's start-up code, so
// the process begins here (the linker's entry symbol) and not in main.
extern "C" [[noreturn]] void quorlap_process_start() {
    quorlap::platform::enter_process(0, nullptr,
                                     quorlap::startup::process_entry<quorlap::calculator::quorlap>);
}
#else
int main(int argc, char** argv) {
    quorlap::platform::enter_process(argc, argv,
                                     quorlap::startup::process_entry<quorlap::calculator::quorlap>);
}
#endif
