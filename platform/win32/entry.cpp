// The process entry of the Windows program. mingw's start-up code runs
// before main; everything after it is the program's own.
#include "platform/win32/win32.h"
#include "runtime/process_entry.h"

int main() {
    using namespace quorlap::platform;
    win32::record_platform_version();
    win32::create_heap(); // if it fails, every allocation reports so
    // Exceptions that nothing handles end the process with their code, or,
    // for the floating-point ones once armed, reach the trap handler.
    win32::install_exception_frame();
    quorlap::runtime::process_entry();
}
