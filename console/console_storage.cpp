#include "console/console_storage.h"

#include "console/character_copies.h"
#include "console/console_unit.h"
#include "console/statement_descriptor.h"
#include "platform/platform.h"
#include "runtime/run_time_error.h"

namespace quorlap::console {
namespace {

// The unit record for internal files: no record buffer, and the calculator
// never uses it, but it is part of the run-time's storage.
void* internal_file_unit = nullptr;

[[noreturn]] void storage_shortage() {
    runtime::raise_error(runtime::ErrorNumber::heap_exhausted, runtime::StatementKind::NONE);
}

} // namespace

void open_console_unit() {
    internal_file_unit = platform::allocate(sizeof(ConsoleUnit));
    if (internal_file_unit == nullptr) storage_shortage();

    // Without the statement buffer no statement can run, so it is reported
    // like any other storage shortage.
    if (!statement_descriptor().create()) storage_shortage();

    console_units.console = create_console_unit(Direction::input);
    if (console_units.console == nullptr) storage_shortage();
}

void open_output_unit() {
    const bool both_consoles = platform::is_character_device(platform::standard_input) &&
                               platform::is_character_device(platform::standard_output);
    if (both_consoles) return;
    console_units.output = create_console_unit(Direction::output);
    if (console_units.output == nullptr) storage_shortage();
}

void release_console_storage() {
    statement_descriptor().destroy();
    release_character_storage();
    platform::release(internal_file_unit);
    internal_file_unit = nullptr;
    release_console_unit(console_units.console);
    console_units.console = nullptr;
}

void release_output_unit() {
    release_console_unit(console_units.output);
    console_units.output = nullptr;
}

} // namespace quorlap::console
