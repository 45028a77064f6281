#include "platform/win32/win32.h"
#include "platform/x87.h"

namespace quorlap::platform {
namespace {

FpTrapHandler trap_handler = nullptr;

bool kind_of(const EXCEPTION_RECORD& record, const CONTEXT& context, FpTrapKind& kind) {
    switch (record.ExceptionCode) {
    case EXCEPTION_FLT_INVALID_OPERATION:
        // A register-stack fault may arrive as an invalid operation; the
        // saved status word tells them apart.
        kind = (context.FloatSave.StatusWord & x87::stack_fault_flag) != 0 ? FpTrapKind::stack_fault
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
    default:
        return false;
    }
}

// Reached for every exception that nothing in the program handles.
LONG WINAPI last_frame(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    FpTrapKind kind{};
    if (trap_handler != nullptr && kind_of(record, *exception->ContextRecord, kind)) {
        // The unit may still hold the pending exception: start the report
        // from a clean unit with the armed control word, so it cannot trap.
        x87::reset_loading_control(win32::armed_control_word());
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
