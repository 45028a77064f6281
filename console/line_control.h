// The line-control bytes of carriage-control characters, and the line end
// owed to the last record written.
#pragma once

#include "console/console_unit.h"

namespace quorlap::console {

// Writes the bytes for control (a blank gives CR LF) to the unit's handle,
// the unit being turned to output. The outcome is ignored.
void write_control_prefix(const ConsoleUnit& unit, char control);

// Turns the unit to output and writes the CR LF still owed to its open
// line, if one is; line_open stays set. The outcome is ignored, so this
// cannot raise an error.
void end_open_line(ConsoleUnit& unit);

} // namespace quorlap::console
