// How the floating-point exceptions reach the program: as SIGFPE where
// they trap, through the raised flags where they cannot.
#include "platform/fp_flags.h"
#include "platform/linux/kernel.h"
#include "platform/platform.h"
#include "platform/x87.h"

#include <cstdint>
#include <optional>

#if defined(__x86_64__)
#include <asm/sigcontext.h>
#endif

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

#if defined(__x86_64__)
// The processor's vector for x87 errors; SSE errors arrive on another one.
constexpr unsigned long x87_error_trap = 16;

// What the kernel hands a handler as its third argument, up to the
// registers saved with the fault.
struct SignalContext {
    unsigned long flags;
    void* link;
    void* stack_base;
    int stack_flags;
    std::size_t stack_size;
    sigcontext_64 machine;
};
#endif

// An invalid operation on the x87 may really be a misused register stack;
// the status word saved with the fault tells them apart. Other processors
// have no register stack.
bool is_x87_stack_fault(const void* context) {
#if defined(__x86_64__)
    const auto& machine = static_cast<const SignalContext*>(context)->machine;
    const auto* saved = reinterpret_cast<const _fpstate_64*>(machine.fpstate);
    return machine.trapno == x87_error_trap && saved != nullptr &&
           (saved->swd & x87::stack_fault_flag) != 0;
#else
    (void)context;
    return false;
#endif
}

// Only the three unmasked floating-point exceptions are traps; an integer
// division fault or a SIGFPE sent by another process is not.
std::optional<FpTrapKind> trap_kind(const kernel::SignalInfo* info, const void* context) {
    switch (info->code) {
    case kernel::float_invalid:
        return is_x87_stack_fault(context) ? FpTrapKind::stack_fault : FpTrapKind::invalid;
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
    kernel::SignalAction action{reinterpret_cast<std::uintptr_t>(on_sigfpe),
                                kernel::take_signal_info, nullptr, 0};
    kernel::set_signal_action(kernel::floating_point_signal, &action, nullptr);
    // A trap that arrives while its signal is blocked kills the process, so
    // a mask inherited with SIGFPE in it would make every trap fatal.
    const kernel::SignalSet trap_signal = kernel::signal_bit(kernel::floating_point_signal);
    kernel::signal_mask(kernel::unblock_signals, &trap_signal, nullptr);
}

std::optional<FpTrapKind> take_raised_fp_exception() {
    return take_raised_flag();
}

} // namespace quorlap::platform
