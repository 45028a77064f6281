#include "console/line_control.h"

namespace quorlap::console {

void end_open_line(ConsoleUnit& unit) {
    unit.turn_to(Direction::output);
    if (unit.line_open) write_control_prefix(unit, ' ');
}

} // namespace quorlap::console
