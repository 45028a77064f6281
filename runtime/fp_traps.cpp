/*
 * Arms the floating-point traps and ends the run with a MATH report when one arrives; traps_armed
 * tells store_result whether it must look for raised exceptions itself.
 */
#include "runtime/fp_traps.h"

#include "runtime/error_catalogue.h"
#include "runtime/run_time_error.h"

namespace quorlap::runtime {
namespace {

bool traps_armed = false;

} // namespace

void arm_fp_traps() {
    // Precision and rounding stay as start-up left them.
    platform::unmask_fp_traps();
    platform::install_fp_trap_handler(fp_trap_handler);
    traps_armed = platform::fp_traps_take_effect();
}

bool fp_traps_armed() {
    return traps_armed;
}

// store_result calls this directly where the traps are not armed.
[[noreturn]] void fp_trap_handler(platform::FpTrapKind kind) {
    const TrapReport report = trap_report(kind);
    report_error({report.number, StatementKind::MATH, nullptr, report.message});
}

} // namespace quorlap::runtime
