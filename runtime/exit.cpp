#include "runtime/exit.h"

#include "platform/platform.h"
#include "runtime/error_catalogue.h"

#include <cstring>
#include <string_view>

namespace quorlap::runtime {
namespace {

constexpr int handler_capacity = 32;
ExitHandler* handlers = nullptr;
int handler_count = 0;

} // namespace

bool create_exit_handler_list() {
    if (handlers != nullptr) return true;
    handlers =
        static_cast<ExitHandler*>(platform::allocate(sizeof(ExitHandler) * handler_capacity));
    return handlers != nullptr;
}

void register_exit_handler(ExitHandler handler) {
    if (handlers == nullptr || handler_count == handler_capacity) return;
    handlers[handler_count++] = handler;
}

void reset_exit_handlers() {
    platform::release(static_cast<void*>(handlers));
    handlers = nullptr;
    handler_count = 0;
}

[[noreturn]] void exit_program(int status) {
    // A handler that ends the run again (a report from inside shutdown)
    // must not run the handlers a second time.
    while (handler_count > 0) {
        ExitHandler handler = handlers[--handler_count];
        handler();
    }
    // The stream table's streams would be flushed here; none of them ever
    // holds data.
    platform::exit_process(status);
}

[[noreturn]] void terminate_program(int status) {
    platform::exit_process(status);
}

[[noreturn]] void fatal_startup_error(FatalStartupCode code) {
    static constexpr std::string_view heading = "\r\nruntime error ";
    const char* message = fatal_startup_message(code);
    platform::write_bytes(platform::standard_error, heading.data(), heading.size());
    if (message != nullptr) {
        platform::write_bytes(platform::standard_error, message, std::strlen(message));
    }
    terminate_program(255);
}

} // namespace quorlap::runtime
