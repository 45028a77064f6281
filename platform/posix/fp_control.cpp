#include "platform/platform.h"
#include "platform/x87.h"

#include <csignal>
#include <cstdint>
#include <optional>
#include <ucontext.h>

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

constexpr std::uint16_t x87_exception_masks = 0x003F;
constexpr std::uint16_t x87_rounding_control = 0x0C00;
constexpr int x87_rounding_shift = 10;
// x87 status word: set with the invalid flag when the register stack was
// pushed full or popped empty.
constexpr std::uint16_t x87_stack_fault = 0x0040;

// MXCSR keeps the same six masks, in the same order, from bit 7, and the
// rounding control from bit 13.
constexpr int mxcsr_mask_shift = 7;
constexpr int mxcsr_rounding_shift = 13;
constexpr std::uint32_t mxcsr_masks = 0x1F80;
constexpr std::uint32_t mxcsr_rounding = 0x6000;
constexpr std::uint32_t mxcsr_flags = 0x003F;

// The processor's vector for x87 errors; SSE errors arrive on another one.
constexpr long x87_error_trap = 16;

#if defined(__x86_64__)
std::uint32_t read_mxcsr() {
    std::uint32_t value = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(value));
    return value;
}

void load_mxcsr(std::uint32_t value) {
    __asm__ volatile("ldmxcsr %0" : : "m"(value));
}
#endif

// An invalid operation on the x87 may really be a misused register stack;
// the status word saved with the fault tells them apart.
bool is_x87_stack_fault(const void* context) {
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return user->uc_mcontext.gregs[REG_TRAPNO] == x87_error_trap &&
           user->uc_mcontext.fpregs != nullptr &&
           (user->uc_mcontext.fpregs->swd & x87_stack_fault) != 0;
#elif defined(__i386__)
    return user->uc_mcontext.gregs[REG_TRAPNO] == x87_error_trap &&
           user->uc_mcontext.fpregs != nullptr &&
           (user->uc_mcontext.fpregs->sw & x87_stack_fault) != 0;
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
        // The handler runs on a reset unit and the report does no
        // floating-point arithmetic, so nothing can trap again on the way out.
        trap_handler(*kind);
    }
    // Anything else gets the default action, as if no handler had been
    // installed: the signal is delivered again once this handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

} // namespace

void set_fp_precision_53() {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t word = x87::read_control();
    word = static_cast<std::uint16_t>((word & ~x87::precision_control) | x87::precision_53);
    x87::load_control(word);
#endif
}

void clear_fp_status() {
#if defined(__x86_64__) || defined(__i386__)
    x87::reset_keeping_control();
#endif
#if defined(__x86_64__)
    load_mxcsr(read_mxcsr() & ~mxcsr_flags);
#endif
}

std::uint16_t fp_control_word() {
#if defined(__x86_64__) || defined(__i386__)
    return x87::read_control();
#else
    return 0x037F;
#endif
}

void set_fp_control_word(std::uint16_t word) {
#if defined(__x86_64__) || defined(__i386__)
    x87::load_control(word);
#endif
#if defined(__x86_64__)
    // The compiler does this program's arithmetic on SSE here: give it the
    // x87's traps and rounding too.
    std::uint32_t masks = static_cast<std::uint32_t>(word & x87_exception_masks)
                          << mxcsr_mask_shift;
    std::uint32_t rounding =
        static_cast<std::uint32_t>((word & x87_rounding_control) >> x87_rounding_shift)
        << mxcsr_rounding_shift;
    load_mxcsr((read_mxcsr() & ~(mxcsr_masks | mxcsr_rounding)) | masks | rounding);
#endif
}

std::uint32_t sse_control_status() {
#if defined(__x86_64__)
    return read_mxcsr();
#else
    return 0;
#endif
}

void install_fp_trap_handler(FpTrapHandler handler) {
    trap_handler = handler;
    struct sigaction action {};
    action.sa_sigaction = on_sigfpe;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
}

} // namespace quorlap::platform
