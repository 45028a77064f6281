#include "platform/platform.h"

#include <csignal>
#include <cstdint>
#include <ucontext.h>

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

constexpr std::uint16_t x87_exception_masks = 0x003F;
// x87 status word: stack fault and the exception flags.
constexpr std::uint16_t x87_stack_fault = 0x0040;

#if defined(__x86_64__) || defined(__i386__)
std::uint16_t read_x87_control() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void load_x87_control(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}
#endif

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

FpTrapKind kind_of(const siginfo_t* info, const void* context) {
    switch (info->si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
        return FpTrapKind::divide_by_zero;
    case FPE_FLTOVF:
        return FpTrapKind::overflow;
    default:
        break;
    }
#if defined(__x86_64__)
    const auto* user = static_cast<const ucontext_t*>(context);
    if (user->uc_mcontext.fpregs != nullptr &&
        (user->uc_mcontext.fpregs->swd & x87_stack_fault) != 0) {
        return FpTrapKind::stack_fault;
    }
#else
    (void)context;
#endif
    return FpTrapKind::invalid;
}

void on_sigfpe(int, siginfo_t* info, void* context) {
    // The report does no floating-point arithmetic, so the flags left set
    // by the fault cannot trap again on the way out.
    trap_handler(kind_of(info, context));
}

} // namespace

void set_fp_precision_53() {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t word = read_x87_control();
    word = static_cast<std::uint16_t>((word & ~0x0300u) | 0x0200u);
    load_x87_control(word);
#endif
}

void clear_fp_status() {
#if defined(__x86_64__) || defined(__i386__)
    // fninit empties the register stack and clears the flags, but also
    // resets the control word, which must stay as armed.
    std::uint16_t word = read_x87_control();
    __asm__ volatile("fninit" ::: "memory");
    load_x87_control(word);
#endif
#if defined(__x86_64__)
    load_mxcsr(read_mxcsr() & ~0x003Fu);
#endif
}

std::uint16_t fp_control_word() {
#if defined(__x86_64__) || defined(__i386__)
    return read_x87_control();
#else
    return 0x037F;
#endif
}

void set_fp_control_word(std::uint16_t word) {
#if defined(__x86_64__) || defined(__i386__)
    load_x87_control(word);
#endif
#if defined(__x86_64__)
    // The formulas run on SSE here: give it the same three traps.
    std::uint32_t masks = static_cast<std::uint32_t>(word & x87_exception_masks) << 7;
    load_mxcsr((read_mxcsr() & ~0x1F80u) | masks);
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
