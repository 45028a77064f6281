// The record half of read statements: characters from the console unit's
// input records, one read per record unless a pipe delivers a line in
// pieces. Over a line longer than a record, a regular file is read ahead in
// blocks, and what is left of the block is given back once the line ends.
#pragma once

#include "console/console_unit.h"

namespace quorlap::console {

// Reads the next input record into the buffer and returns its first byte.
int fill_record(ConsoleUnit& unit);

// The next byte of the current record (0..255), reading a new record when
// the buffer is exhausted; end of input and read failures are reported.
inline int next_char(ConsoleUnit& unit) {
    if (unit.pos > unit.last) return fill_record(unit);
    return static_cast<unsigned char>(unit.record[unit.pos++]);
}

// Steps back over the last byte taken, so it is taken again.
inline void push_back(ConsoleUnit& unit) {
    --unit.pos;
}

// Takes bytes up to and including the next LF, or the next CR or LF when
// carriage_return_ends, refilling as needed, and returns the one that ended
// the line; the bytes after it stay for the next reader. A long line costs
// its reads and little more: records already read ahead are passed in bulk.
int skip_line(ConsoleUnit& unit, bool carriage_return_ends);

// Takes blanks and tabs, refilling as needed, and returns the first other
// byte, taken too: as next_char would, but a long run of them costs its
// reads and little more, like skip_line.
int next_non_blank(ConsoleUnit& unit);

// Ends the current input record (advancing input) and clears line_open.
void end_record(ConsoleUnit& unit);

} // namespace quorlap::console
