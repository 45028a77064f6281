// The record for the console, shared by write and read statements.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace quorlap::console {

inline constexpr int record_size = 132;

// Which way a unit's statement goes: reading standard input or writing
// standard output.
enum class Direction : std::uint8_t { input, output };

struct ConsoleUnit {
    ConsoleUnit(char* record_buffer, Direction direction)
        : record(record_buffer), direction_(direction) {}

    const char* name = "CON"; // the unit text of the errors raised while in use
    char* record;             // record_size bytes
    int pos = 0;              // next free byte (writing) or next byte to take (reading)
    int last = -1;            // last valid input byte, -1 when the buffer holds none
    bool line_open = false;   // the last record written still owes its CR LF
    bool end_of_file = false; // standard input has ended
    // Reading: the record filled the buffer without an LF, so its line goes
    // on into the next read (set by fill_record).
    bool line_goes_on = false;

    Direction direction() const { return direction_; }
    // The statement that uses the unit decides: a read statement's start
    // turns it to input, a write statement's execution and the writers of
    // the owed line end to output. Nothing else changes it.
    void turn_to(Direction direction) { direction_ = direction; }
    // Standard input or standard output, as the unit is turned; a unit only
    // writes while turned to output.
    int handle() const {
        return direction_ == Direction::input ? platform::standard_input
                                              : platform::standard_output;
    }

private:
    Direction direction_;
};

// The console unit always exists once the run-time is initialised; the
// console output unit only when standard input or output is redirected.
struct ConsoleUnits {
    ConsoleUnit* console = nullptr;
    ConsoleUnit* output = nullptr;
};

extern ConsoleUnits console_units;

// A fresh unit with its record buffer, or nullptr when storage is short.
ConsoleUnit* create_console_unit(Direction direction);
void release_console_unit(ConsoleUnit* unit);

// The unit write statements use: the output unit when it exists, else the
// console unit, as it stands.
inline ConsoleUnit& output_unit() {
    return console_units.output != nullptr ? *console_units.output : *console_units.console;
}

// The unit read statements and the pause take standard input from: the
// console unit, as it stands.
inline ConsoleUnit& input_unit() {
    return *console_units.console;
}

} // namespace quorlap::console
