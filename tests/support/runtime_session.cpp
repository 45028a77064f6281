/*
 * Runs one start-to-exit cycle of the run-time on the fake platform, taking the exit status from
 * the exception that exit_process throws.
 */
#include "tests/support/runtime_session.h"

#include "runtime/exit.h"
#include "startup/runtime_init.h"

namespace quorlap::fake {

RunOutcome run_session(const std::function<void(FakePlatform&)>& setup,
                       const std::function<void()>& body) {
    reset_fake();
    startup::runtime_reset();
    // Comes after reset_fake, which would otherwise wipe the configuration.
    setup(fake());
    int status = -1000;
    try {
        runtime::create_exit_handler_list();
        startup::runtime_init();
        body();
        runtime::exit_program(0);
    } catch (const ProcessExit& exit) {
        status = exit.status;
    }
    startup::runtime_reset();
    return {status, fake().output, fake().error};
}

} // namespace quorlap::fake
