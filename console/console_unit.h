// The record for the console, shared by write and read statements.
#pragma once

namespace quorlap::console {

inline constexpr int record_size = 132;

struct ConsoleUnit {
    const char* name; // "CON": the unit text of the errors raised while in use
    int handle;       // 0 standard input, 1 standard output
    char* record;     // record_size bytes
    int pos;          // next free byte (writing) or next byte to take (reading)
    int last;         // last valid input byte, -1 when the buffer holds none
    bool line_open;   // the last record written still owes its CR LF
    bool end_of_file; // standard input has ended
    // Reading: the record filled the buffer without an LF, so its line goes
    // on into the next read (set by fill_record).
    bool line_goes_on;
};

// The console unit always exists once the run-time is initialised; the
// console output unit only when standard input or output is redirected.
struct ConsoleUnits {
    ConsoleUnit* console = nullptr;
    ConsoleUnit* output = nullptr;
};

extern ConsoleUnits console_units;

// A fresh unit with its record buffer, or nullptr when storage is short.
ConsoleUnit* create_console_unit(int handle);
void release_console_unit(ConsoleUnit* unit);

// The unit write statements use: the output unit when it exists, else the
// console unit switched to standard output.
ConsoleUnit& output_unit();

} // namespace quorlap::console
