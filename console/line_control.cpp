/*
 * Turns a carriage-control character into line-end bytes and writes them straight to a handle,
 * past the unit's record buffer. The unit is not changed, so line_open is left to the callers.
 */
#include "console/line_control.h"

#include "platform/platform.h"

namespace quorlap::console {

void write_control_prefix(const ConsoleUnit& unit, char control) {
    static constexpr char new_page[] = {'\r', '\n', '\f', '\r', ' ', '\r'};
    static constexpr char new_line[] = {'\r', '\n'};
    static constexpr char double_line[] = {'\r', '\n', '\r', '\n'};
    static constexpr char overprint[] = {'\r'};
    // A read statement ends the prompt's line through a unit already switched to standard input.
    int handle = unit.handle == platform::standard_input ? platform::standard_output : unit.handle;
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
    // A blank and any unlisted character both start a new line.
    default:
        platform::write_bytes(handle, new_line, sizeof new_line);
        break;
    }
}

} // namespace quorlap::console
