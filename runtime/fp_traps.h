// Floating-point traps: invalid operation, division by zero and overflow
// end the run with a report instead of producing a NaN or an infinity.
#pragma once

#include "platform/platform.h"

namespace quorlap::runtime {

// Unmasks the three traps, keeps the precision and rounding control, and
// installs fp_trap_handler.
void arm_fp_traps();

// True once arm_fp_traps has armed traps that the processor delivers. False
// before, and where it has none: results are then checked as they are
// stored (runtime/result_store.h).
bool fp_traps_armed();

[[noreturn]] void fp_trap_handler(platform::FpTrapKind kind);

} // namespace quorlap::runtime
