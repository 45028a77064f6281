/*
 * Opens the console units, arms the floating-point traps and registers the shutdown that ends an
 * open output line before the console storage goes. The reset also forgets the exit handlers and
 * the statement kind, so that start-up can run again.
 */
#include "startup/runtime_init.h"

#include "console/console_storage.h"
#include "console/console_unit.h"
#include "console/line_control.h"
#include "platform/platform.h"
#include "runtime/exit.h"
#include "runtime/fp_traps.h"
#include "runtime/run_time_error.h"

namespace quorlap::startup {
namespace {

bool shutdown_in_progress = false;

} // namespace

void runtime_init() {
    console::open_console_unit();
    runtime::arm_fp_traps();
    console::open_output_unit();
    platform::clear_fp_status();
    runtime::register_exit_handler(shutdown);
}

void shutdown() {
    if (shutdown_in_progress) return;
    // Set before the work, so that a second call, even from within it, returns at once.
    shutdown_in_progress = true;
    console::end_open_line(console::output_unit());
    console::release_console_storage();
}

void runtime_reset() {
    console::release_console_storage();
    console::release_output_unit();
    shutdown_in_progress = false;
    runtime::reset_exit_handlers();
    runtime::current_statement_kind = runtime::StatementKind::NONE;
}

} // namespace quorlap::startup
