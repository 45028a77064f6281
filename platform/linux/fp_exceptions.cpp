// How the floating-point exceptions reach the program: as SIGFPE where
// they trap, through the raised flags where they cannot.
#include "platform/fp_flags.h"
#include "platform/platform.h"
#include "platform/x87.h"

#include <csignal>
#include <cstdint>
#include <optional>
#include <ucontext.h>

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

// The processor's vector for x87 errors; SSE errors arrive on another one.
constexpr long x87_error_trap = 16;

// An invalid operation on the x87 may really be a misused register stack;
// the status word saved with the fault tells them apart. Other processors
// have no register stack.
bool is_x87_stack_fault(const void* context) {
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return user->uc_mcontext.gregs[REG_TRAPNO] == x87_error_trap &&
           user->uc_mcontext.fpregs != nullptr &&
           (user->uc_mcontext.fpregs->swd & x87::stack_fault_flag) != 0;
#elif defined(__i386__)
    return user->uc_mcontext.gregs[REG_TRAPNO] == x87_error_trap &&
           user->uc_mcontext.fpregs != nullptr &&
           (user->uc_mcontext.fpregs->sw & x87::stack_fault_flag) != 0;
#else
    (void)user;
    return false;
#endif
}

// Only the three unmasked floating-point exceptions are traps; an integer
// division fault or a SIGFPE sent by another process is not.
std::optional<FpTrapKind> trap_kind(const siginfo_t* info, const void* context) {
    switch (info->si_code) {
    case FPE_FLTINV:
        return is_x87_stack_fault(context) ? FpTrapKind::stack_fault : FpTrapKind::invalid;
    case FPE_FLTDIV:
        return FpTrapKind::divide_by_zero;
    case FPE_FLTOVF:
        return FpTrapKind::overflow;
    default:
        return std::nullopt;
    }
}

void on_sigfpe(int signal_number, siginfo_t* info, void* context) {
    std::optional<FpTrapKind> kind = trap_kind(info, context);
    if (kind.has_value() && trap_handler != nullptr) {
        // The report does no floating-point arithmetic, so nothing can trap
        // again on the way out.
        trap_handler(*kind);
    }
    // Anything else gets the default action, as if no handler had been
    // installed: the signal is delivered again once this handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

} // namespace

void install_fp_trap_handler(FpTrapHandler handler) {
    trap_handler = handler;
    struct sigaction action {};
    action.sa_sigaction = on_sigfpe;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
}

std::optional<FpTrapKind> take_raised_fp_exception() {
    return take_raised_flag();
}

} // namespace quorlap::platform
