#include "console/line_control.h"

#include "platform/platform.h"

#include <cassert>

namespace quorlap::console {

void write_control_prefix(const ConsoleUnit& unit, char control) {
    static constexpr char new_page[] = {'\r', '\n', '\f', '\r', ' ', '\r'};
    static constexpr char new_line[] = {'\r', '\n'};
    static constexpr char double_line[] = {'\r', '\n', '\r', '\n'};
    static constexpr char overprint[] = {'\r'};
    assert(unit.direction() == Direction::output);
    const int handle = unit.handle();
    switch (control) {
    case '+':
        platform::write_bytes(handle, overprint, sizeof overprint);
        break;
    case '0':
        platform::write_bytes(handle, double_line, sizeof double_line);
        break;
    case '1':
        platform::write_bytes(handle, new_page, sizeof new_page);
        break;
    default:
        platform::write_bytes(handle, new_line, sizeof new_line);
        break;
    }
}

void end_open_line(ConsoleUnit& unit) {
    unit.turn_to(Direction::output);
    if (unit.line_open) write_control_prefix(unit, ' ');
}

} // namespace quorlap::console
