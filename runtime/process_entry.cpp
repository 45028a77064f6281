/*
 * Start-up runs in a fixed order, and the calculator's result becomes the exit status.
 */
#include "runtime/process_entry.h"

#include "calculator/quorlap.h"
#include "platform/platform.h"
#include "runtime/exit.h"
#include "runtime/runtime_init.h"

namespace quorlap::runtime {

[[noreturn]] void process_entry() {
    if (!platform::classify_standard_handles()) fatal_startup_error(27);
    platform::set_fp_precision_53();
    platform::clear_fp_status();
    // Must come before runtime_init, which registers shutdown in this list.
    if (!create_exit_handler_list()) fatal_startup_error(24);
    runtime_init();
    exit_program(calculator::quorlap());
}

} // namespace quorlap::runtime
