// The line-control bytes of carriage-control characters, and the line end
// owed to the last record written.
#pragma once

#include "console/console_unit.h"

#include <cassert>
#include <cstddef>

namespace quorlap::console {

// The bytes a carriage-control character stands for: a blank, and any
// character without a meaning of its own, gives CR LF.
struct ControlBytes {
    const char* bytes;
    std::size_t count;
};

inline ControlBytes control_bytes(char control) {
    static constexpr char new_page[] = {'\r', '\n', '\f', '\r', ' ', '\r'};
    static constexpr char new_line[] = {'\r', '\n'};
    static constexpr char double_line[] = {'\r', '\n', '\r', '\n'};
    static constexpr char overprint[] = {'\r'};
    // The usual record's blank first.
    if (control == ' ') return {new_line, sizeof new_line};
    switch (control) {
    case '+':
        return {overprint, sizeof overprint};
    case '0':
        return {double_line, sizeof double_line};
    case '1':
        return {new_page, sizeof new_page};
    default:
        return {new_line, sizeof new_line};
    }
}

// Writes the bytes for control to the unit's handle, the unit being turned
// to output. The outcome is ignored.
inline void write_control_prefix(const ConsoleUnit& unit, char control) {
    assert(unit.direction() == Direction::output);
    ControlBytes prefix = control_bytes(control);
    platform::write_bytes(unit.handle(), prefix.bytes, prefix.count);
}

// Turns the unit to output and writes the CR LF still owed to its open
// line, if one is; line_open stays set. The outcome is ignored, so this
// cannot raise an error.
void end_open_line(ConsoleUnit& unit);

} // namespace quorlap::console
