#include "runtime/runtime_init.h"

#include "console/character_copies.h"
#include "console/console_unit.h"
#include "console/line_control.h"
#include "console/statement_descriptor.h"
#include "platform/platform.h"
#include "runtime/exit.h"
#include "runtime/fp_traps.h"
#include "runtime/run_time_error.h"

namespace quorlap::runtime {
namespace {

using console::console_units;

bool shutdown_in_progress = false;

// The unit record for internal files: no record buffer, and the calculator
// never uses it, but it is part of the run-time's storage.
void* internal_file_unit = nullptr;

// The statement buffer and copies, the internal-file unit and the console
// unit; the process end reclaims the rest.
void release_storage() {
    console::statement_descriptor().destroy();
    console::release_character_storage();
    platform::release(internal_file_unit);
    internal_file_unit = nullptr;
    console::release_console_unit(console_units.console);
    console_units.console = nullptr;
}

} // namespace

void runtime_init() {
    internal_file_unit = platform::allocate(sizeof(console::ConsoleUnit));
    if (internal_file_unit == nullptr) raise_error(6700, StatementKind::NONE);

    // What to do without the statement buffer is open; reporting it like
    // any other storage shortage is the clear choice.
    if (!console::statement_descriptor().create()) raise_error(6700, StatementKind::NONE);

    console_units.console = console::create_console_unit(platform::standard_input);
    if (console_units.console == nullptr) raise_error(6700, StatementKind::NONE);

    arm_fp_traps();

    bool both_consoles = platform::is_character_device(platform::standard_input) &&
                         platform::is_character_device(platform::standard_output);
    if (!both_consoles) {
        console_units.output = console::create_console_unit(platform::standard_output);
        if (console_units.output == nullptr) raise_error(6700, StatementKind::NONE);
    }

    platform::clear_fp_status();
    register_exit_handler(shutdown);
}

void shutdown() {
    if (shutdown_in_progress) return;
    shutdown_in_progress = true;

    // Its writes ignore their outcome, so nothing here can raise an error.
    console::ConsoleUnit& unit = console::output_unit();
    if (unit.line_open) console::write_control_prefix(unit, ' ');

    release_storage();
}

void runtime_reset() {
    release_storage();
    console::release_console_unit(console_units.output);
    console_units.output = nullptr;
    shutdown_in_progress = false;
    reset_exit_handlers();
    current_statement_kind = StatementKind::NONE;
}

} // namespace quorlap::runtime
