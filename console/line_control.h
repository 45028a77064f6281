// The line-control bytes of carriage-control characters.
#pragma once

#include "console/console_unit.h"

namespace quorlap::console {

// Writes the bytes for control (a blank gives CR LF) to the unit's handle,
// or to standard output when the unit's handle is standard input. The
// outcome is ignored.
void write_control_prefix(const ConsoleUnit& unit, char control);

} // namespace quorlap::console
