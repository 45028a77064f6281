#include "startup/process_entry.h"

#include "platform/platform.h"
#include "runtime/environment.h"
#include "runtime/exit.h"
#include "runtime/stream_table.h"
#include "startup/runtime_init.h"

namespace quorlap::startup {

using runtime::exit_program;
using runtime::fatal_startup_error;
using runtime::FatalStartupCode;

[[noreturn]] void run_program(MainProgram main_program) {
    if (!platform::classify_standard_handles()) fatal_startup_error(FatalStartupCode::handle_table);

    // No exit handler exists yet, so this only ends the process; a POSIX
    // parent sees the status's low byte, 255.
    const platform::CommandLine command_line = platform::command_line();
    const platform::StartupStrings block = platform::environment_block();
    if (command_line.strings.text == nullptr || block.text == nullptr) exit_program(-1);

    if (!runtime::build_argument_list(command_line))
        fatal_startup_error(FatalStartupCode::argument_list);
    if (!runtime::build_environment(block))
        fatal_startup_error(FatalStartupCode::environment_array);
    platform::release_environment_block(block.text);

    // Number conversion needs no set-up of its own: it is integer arithmetic
    // throughout, so it cannot trap either.
    platform::set_fp_precision_53();
    platform::clear_fp_status();

    if (!runtime::create_exit_handler_list())
        fatal_startup_error(FatalStartupCode::exit_handler_list);
    if (!runtime::create_stream_table()) fatal_startup_error(FatalStartupCode::stream_table);
    runtime_init();

    exit_program(main_program());
}

} // namespace quorlap::startup
