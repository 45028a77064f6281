// What an exception filter needs of the x86 floating-point control.
#pragma once

namespace quorlap::platform::x86 {

// Empties the floating-point units of a pending exception and loads the
// controls the traps were armed with, before the trap handler runs.
void reset_fp_unit_to_armed();

} // namespace quorlap::platform::x86
