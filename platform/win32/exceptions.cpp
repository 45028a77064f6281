#include "platform/fp_flags.h"
#include "platform/win32/win32.h"
#include "platform/x86/fp_control.h"
#include "platform/x86/sse.h"
#include "platform/x86/x87.h"

#include <cstdint>
#include <optional>

// The contexts read here are the two x86 processors'; another processor's
// keeps its unit's state elsewhere.
#if !defined(__x86_64__) && !defined(__i386__)
#error "no exception context for this processor"
#endif

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

// The x87 status word saved with the exception: where the context keeps the
// x87's state differs between the two processors.
std::uint32_t saved_x87_status(const CONTEXT& context) {
#if defined(__x86_64__)
    return context.FltSave.StatusWord;
#else
    return context.FloatSave.StatusWord;
#endif
}

// Several SSE exceptions at once, or one reported without its kind, arrive
// as one code: the saved MXCSR names the first unmasked one that was raised.
bool kind_of_sse_exception(const CONTEXT& context, FpTrapKind& kind) {
#if defined(__x86_64__)
    const std::uint32_t mxcsr = context.MxCsr;
    const std::uint32_t unmasked_raised = mxcsr & ~(mxcsr >> sse::mask_shift) & sse::flag_bits;
    std::optional<FpTrapKind> first = first_trap_kind(unmasked_raised);
    if (!first.has_value()) return false;
    kind = *first;
    return true;
#else
    (void)context;
    (void)kind;
    return false;
#endif
}

bool kind_of(const EXCEPTION_RECORD& record, const CONTEXT& context, FpTrapKind& kind) {
    switch (record.ExceptionCode) {
    case EXCEPTION_FLT_INVALID_OPERATION:
        // A register-stack fault may arrive as an invalid operation; the
        // saved status word tells them apart.
        kind = (saved_x87_status(context) & x87::stack_fault_flag) != 0 ? FpTrapKind::stack_fault
                                                                        : FpTrapKind::invalid;
        return true;
    case EXCEPTION_FLT_STACK_CHECK:
        kind = FpTrapKind::stack_fault;
        return true;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        kind = FpTrapKind::divide_by_zero;
        return true;
    case EXCEPTION_FLT_OVERFLOW:
        kind = FpTrapKind::overflow;
        return true;
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
        return kind_of_sse_exception(context, kind);
    default:
        return false;
    }
}

// Reached for every exception that nothing in the program handles.
LONG WINAPI last_frame(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    FpTrapKind kind{};
    if (trap_handler != nullptr && kind_of(record, *exception->ContextRecord, kind)) {
        // The units may still hold the pending exception: start the report
        // from clean units with the armed controls, so it cannot trap.
        x86::reset_fp_unit_to_armed();
        trap_handler(kind);
    }
    exit_process(static_cast<int>(record.ExceptionCode));
}

} // namespace

void win32::install_exception_frame() {
    SetUnhandledExceptionFilter(last_frame);
}

void install_fp_trap_handler(FpTrapHandler handler) {
    trap_handler = handler;
    win32::install_exception_frame();
}

} // namespace quorlap::platform
