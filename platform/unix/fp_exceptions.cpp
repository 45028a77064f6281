// How the floating-point exceptions reach the program where they trap: as
// SIGFPE. Where they cannot, the raised flags tell
// (platform/raised_fp_exception.cpp).
#include "platform/platform.h"
#include "platform/unix/kernel.h"
#include "platform/unix/start_signals.h"

#include <cstdint>
#include <optional>

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

// Only the three unmasked floating-point exceptions are traps; an integer
// division fault or a SIGFPE sent by another process is not.
std::optional<FpTrapKind> trap_kind(const kernel::SignalInfo* info, const void* context) {
    switch (info->code) {
    case kernel::float_invalid:
        return kernel::arch::is_stack_fault(context) ? FpTrapKind::stack_fault
                                                     : FpTrapKind::invalid;
    case kernel::float_divide_by_zero:
        return FpTrapKind::divide_by_zero;
    case kernel::float_overflow:
        return FpTrapKind::overflow;
    default:
        return std::nullopt;
    }
}

void on_sigfpe(int signal_number, kernel::SignalInfo* info, void* context) {
    std::optional<FpTrapKind> kind = trap_kind(info, context);
    if (kind.has_value() && trap_handler != nullptr) {
        // The report does no floating-point arithmetic, so nothing can trap
        // again on the way out.
        trap_handler(*kind);
    }
    // Anything else gets the default action, as if no handler had been
    // installed: the signal, blocked while this handler runs, is delivered
    // again once it returns.
    kernel::ignore_or_default(signal_number, false);
    kernel::signal_this_thread(signal_number);
}

} // namespace

void install_fp_trap_handler(FpTrapHandler handler) {
    trap_handler = handler;
    unix_like::set_kept_signal_action(kernel::floating_point_signal,
                                      reinterpret_cast<std::uintptr_t>(on_sigfpe),
                                      kernel::take_signal_info);
    // A trap that arrives while its signal is blocked kills the process, so
    // a mask inherited with SIGFPE in it would make every trap fatal.
    const kernel::SignalSet trap_signal = kernel::signal_bit(kernel::floating_point_signal);
    unix_like::change_kept_signal_mask(kernel::unblock_signals, trap_signal);
}

} // namespace quorlap::platform
